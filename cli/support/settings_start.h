#pragma once
// The settings start-up of the headless programs: the settings file (or the one given),
// then the KEY=VALUE overrides in the order given.

#include <optional>
#include <string>
#include <vector>

#include "settings/world_options.h"

namespace ravlox::cli {

// Raises UsageError for an override that is not KEY=VALUE, names no setting that may be
// set, or gives a value outside the setting's domain.
void StartSettings(SettingsRecord& settings, const std::optional<std::string>& options_file,
                   const std::vector<std::string>& sets);

}  // namespace ravlox::cli
