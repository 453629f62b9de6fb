// ravlox-cli plot FILE.dat --out OUT.png|.svg|.pdf [--width W] [--height H]: the fitness
// plot of a statistics file as a picture, drawn by ravlox-render without a display.

#include <memory>
#include <optional>
#include <string>

#include "cli/command.h"
#include "cli/renderer.h"
#include "cli/support/command_line.h"

namespace ravlox::cli {
namespace {

class PlotCommand final : public Command {
 public:
  using Command::Command;
  void Declare(CLI::App& command) override;
  int Run(RunContext& context, const CommonOptions& common) override;

 private:
  struct {
    std::optional<std::string> file;
    PictureOptions picture;
  } values_;
};

void PlotCommand::Declare(CLI::App& command) {
  AddText(command, "FILE.dat", values_.file, "", "the statistics file");
  DeclarePictureOptions(command, values_.picture);
}

int PlotCommand::Run(RunContext&, const CommonOptions& common) {
  if (!values_.file) throw UsageError("no statistics file given");
  return RenderPicture("plot", *values_.file, values_.picture, common);
}

}  // namespace

std::unique_ptr<Command> MakePlotCommand() {
  return std::make_unique<PlotCommand>(
      CommandInfo{"plot", "FILE.dat --out OUT.png|.svg|.pdf [--width W] [--height H]",
                  "draw the fitness plot of a statistics file as a PNG, SVG or PDF picture (with "
                  "ravlox-render)"});
}

}  // namespace ravlox::cli
