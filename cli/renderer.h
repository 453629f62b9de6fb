#pragma once
// ravlox-render, the program beside ravlox-cli that draws pictures and videos with Qt, so
// that ravlox-cli itself runs where Qt is not installed.

#include <CLI/App.hpp>
#include <optional>
#include <string>
#include <vector>

#include "cli/support/command_line.h"

namespace ravlox::cli {

// Runs "ravlox-render [--options FILE] [--set KEY=VALUE]... PICTURE ARGS..." from beside
// ravlox-cli, else from the install prefix, with the settings of the common options, and
// returns its exit code; its messages go to stderr as they come. Raises an error that says
// so when ravlox-render is in neither place.
int RunRenderer(const std::string& picture, const std::vector<std::string>& args,
                const CommonOptions& common);

// The --out OUT.png|.svg|.pdf (or --png OUT.png) [--width W] [--height H] of a command
// that draws a picture.
struct PictureOptions {
  std::optional<std::string> out;
  std::optional<std::string> png;
  std::optional<long> width;
  std::optional<long> height;
};
void DeclarePictureOptions(CLI::App& command, PictureOptions& options);

// Runs "ravlox-render PICTURE INPUT OUT WIDTH HEIGHT EXTRA..." (1000 x 600 unless given);
// a UsageError without --out or --png, with both, or with an OUT that does not end in
// .png, .svg or .pdf (--png: .png).
int RenderPicture(const std::string& picture, const std::string& input,
                  const PictureOptions& options, const CommonOptions& common,
                  const std::vector<std::string>& extra = {});

}  // namespace ravlox::cli
