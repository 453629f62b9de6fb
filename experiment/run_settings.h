#pragma once
// A run's settings file as its task reads it: every stored setting, each inside its domain,
// or a refusal naming the file before the run is touched.

#include <string>

#include "settings/world_options.h"

namespace ravlox {

// Sets `options` from the run's settings file at `path`; raises FileError naming it when
// it is missing, not a regular file, empty, not text, lacks a key or holds a value outside
// its key's domain.
void LoadRunSettings(const std::string& path, WorldOptionsRecord& options);

}  // namespace ravlox
