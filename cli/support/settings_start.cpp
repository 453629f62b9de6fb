/*
 * Layers the world options so that a later source wins: defaults first, then what LoadWorldOptions
 * takes from the chosen options file, then the overrides.
 */
#include "cli/support/settings_start.h"

#include "cli/support/command_line.h"
#include "settings/ini_file.h"
#include "settings/stored_settings.h"
#include "settings/world_options.h"

namespace ravlox::cli {

void StartSettings(SettingsRecord& settings, const std::optional<std::string>& options_file,
                   const std::vector<std::string>& sets) {
  SetDefaultWorldOptions(settings.WorldOptions);
  if (options_file) {
    settings.OptionsFile = *options_file;
  } else {
    SetOptionsFolder(settings, DefaultOptionsFolder());
  }
  LoadWorldOptions(settings);
  for (const std::string& set : sets) {
    // Splits at the first '=', so a value may hold one itself: "A=b=c" gives the key "A" and the
    // value "b=c".
    std::size_t eq = set.find('=');
    if (eq == std::string::npos) throw UsageError("--set needs KEY=VALUE, got \"" + set + "\"");
    // blanks around the key and the value as the settings file has them
    const std::string key = TrimBlanks(std::string_view(set).substr(0, eq));
    const std::string value = TrimBlanks(std::string_view(set).substr(eq + 1));
    // Checked one by one, so the overrides ahead of a bad one are already stored when this throws.
    if (auto problem = SettingAssignmentProblem(key, value))
      throw UsageError("--set " + set + ": key " + key + ": " + *problem);
    SetStoredValue(settings.WorldOptions, key, value);
  }
}

}  // namespace ravlox::cli
