// ravlox-cli plot FILE.dat --out OUT.png|.svg|.pdf [--width W] [--height H]: the fitness
// plot of a statistics file as a picture, drawn by ravlox-render without a display.

#include <optional>
#include <string>

#include "cli/registry.h"
#include "cli/renderer.h"
#include "cli/support/command_line.h"

namespace ravlox::cli {
namespace {

struct {
  std::optional<std::string> file;
  PictureOptions picture;
} values;

void Declare(CLI::App& command) {
  AddText(command, "FILE.dat", values.file, "", "the statistics file");
  DeclarePictureOptions(command, values.picture);
}

int Run(RunContext&, const CommonOptions& common) {
  if (!values.file) throw UsageError("no statistics file given");
  return RenderPicture("plot", *values.file, values.picture, common);
}

const CommandRegistration registration(
    {"plot", "FILE.dat --out OUT.png|.svg|.pdf [--width W] [--height H]",
     "draw the fitness plot of a statistics file as a PNG, SVG or PDF picture (with "
     "ravlox-render)",
     Declare, Run});

}  // namespace
}  // namespace ravlox::cli
