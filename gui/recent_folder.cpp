/*
 * Remembers one folder path in a small ini file; read and write errors end here, so callers get an
 * empty path or no change instead of an exception. Without an options folder nothing is read or
 * kept.
 */
#include "gui/recent_folder.h"

#include <exception>

#include "platform/files.h"
#include "settings/ini_file.h"
#include "settings/world_options.h"

namespace ravlox::gui {

namespace {
constexpr const char* kSection = "Folders";
constexpr const char* kKey = "LastPopulationFolder";
}  // namespace

std::string StateFile(const SettingsRecord& settings) {
  return JoinPath(settings.OptionsFolder, "State.ini");
}

std::string ReadRecentFolder(const SettingsRecord& settings) {
  if (settings.OptionsFolder.empty()) return {};
  try {
    return IniFile::Load(StateFile(settings)).ReadText(kSection, kKey, "");
  } catch (const std::exception&) {
    return {};
  }
}

void KeepRecentFolder(const SettingsRecord& settings, const std::string& folder) {
  // Reading first saves rewriting the file for an unchanged folder, and an empty one never
  // replaces the folder kept.
  if (settings.OptionsFolder.empty() || folder.empty() || ReadRecentFolder(settings) == folder)
    return;
  try {
    WriteIniValue(StateFile(settings), kSection, kKey, folder);
  } catch (const std::exception&) {
  }
}

}  // namespace ravlox::gui
