/*
 * Builds the world settings in layers: built-in defaults, then the settings file, then the --set
 * values, so each layer can override the one before and the order must stay.
 */
#include "cli/settings_start.h"

#include "cli/command_line.h"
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
    // Splits at the first '=', so "A=b=c" sets A to "b=c".
    std::size_t eq = set.find('=');
    if (eq == std::string::npos) throw UsageError("--set needs KEY=VALUE, got \"" + set + "\"");
    if (!SetWorldOption(settings.WorldOptions, set.substr(0, eq), set.substr(eq + 1)))
      throw UsageError("unknown setting \"" + set.substr(0, eq) + "\"");
  }
}

}  // namespace ravlox::cli
