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
  PictureOptions picture;
} values;

void Declare(CLI::App& command) {
  AddText(command, "DIR", values.dir, "", "the experiment folder");
  DeclarePictureOptions(command, values.picture);
}

int Run(RunContext&, const CommonOptions& common) {
  if (!values.dir) throw UsageError("the experiment folder is required");
  return RenderPicture("band", *values.dir, values.picture, common);
}

const CommandRegistration registration(
    {"experiment plot", "DIR --png OUT.png [--width W] [--height H]",
     "draw the band plot of an experiment's mean food as a PNG picture (with ravlox-render)",
     Declare, Run});

}  // namespace
}  // namespace ravlox::cli
