// ravlox-cli experiment plot DIR --png OUT.png [--width W] [--height H]: the band plot of
// an experiment as a picture, drawn by ravlox-render without a display.

#include <optional>
#include <string>

#include "cli/command_line.h"
#include "cli/registry.h"
#include "cli/renderer.h"

namespace ravlox::cli {
namespace {

struct {
  std::optional<std::string> dir;
  std::optional<std::string> png;
  std::optional<long> width;
  std::optional<long> height;
} values;

void Declare(CLI::App& command) {
  AddText(command, "DIR", values.dir, "", "the experiment folder");
  AddText(command, "--png", values.png, "OUT.png", "the picture to write (required)");
  AddWholeNumber(command, "--width", values.width, 100, 10000,
                 "the picture's width in pixels (default: 1000)");
  AddWholeNumber(command, "--height", values.height, 100, 10000,
                 "the picture's height in pixels (default: 600)");
}

int Run(const CommonOptions& common) {
  if (!values.dir) throw UsageError("the experiment folder is required");
  if (!values.png) throw UsageError("--png OUT.png is required");
  return RunRenderer("band",
                     {*values.dir, *values.png, std::to_string(values.width.value_or(1000)),
                      std::to_string(values.height.value_or(600))},
                     common);
}

const CommandRegistration registration(
    {"experiment plot", "DIR --png OUT.png [--width W] [--height H]",
     "draw the band plot of an experiment's mean food as a PNG picture (with ravlox-render)",
     Declare, Run});

}  // namespace
}  // namespace ravlox::cli
