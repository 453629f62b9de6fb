#pragma once
// ravlox-render, the program beside ravlox-cli that draws pictures and videos with Qt, so
// that ravlox-cli itself runs where Qt is not installed.

#include <string>
#include <vector>

#include "cli/command_line.h"

namespace ravlox::cli {

// Runs "ravlox-render [--options FILE] [--set KEY=VALUE]... PICTURE ARGS..." from beside
// ravlox-cli, else from the install prefix, with the settings of the common options, and
// returns its exit code; its messages go to stderr as they come. Raises an error that says
// so when ravlox-render is in neither place.
int RunRenderer(const std::string& picture, const std::vector<std::string>& args,
                const CommonOptions& common);

}  // namespace ravlox::cli
