// ravlox-cli experiment plot DIR --out OUT.png|.svg|.pdf [--measure M] [--band B] [--runs]
// [--width W] [--height H]: the band plot of an experiment as a picture, drawn by
// ravlox-render without a display.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "cli/command.h"
#include "cli/renderer.h"
#include "cli/support/command_line.h"
#include "experiment/run_measures.h"

namespace ravlox::cli {
namespace {

// Checks the names given for measure and band, then leaves the drawing to the renderer; no
// experiment data is read here.
class ExperimentPlotCommand final : public Command {
 public:
  using Command::Command;
  void Declare(CLI::App& command) override;
  int Run(RunContext& context, const CommonOptions& common) override;

 private:
  struct {
    std::optional<std::string> dir;
    // The output path and picture size, declared by DeclarePictureOptions and passed on to
    // RenderPicture as they are.
    PictureOptions picture;
    std::optional<std::string> measure;
    std::optional<std::string> band;
    // A plain bool is enough for a flag: false already says that it was not given.
    bool runs = false;
  } values_;
};

void ExperimentPlotCommand::Declare(CLI::App& command) {
  AddText(command, "DIR", values_.dir, "", "the experiment folder");
  DeclarePictureOptions(command, values_.picture);
  std::string measures;
  // The help lists the names RunMeasureNames returns, so it follows the table's measures by
  // itself.
  for (const std::string& name : RunMeasureNames())
    measures += (measures.empty() ? "" : ", ") + name;
  AddText(command, "--measure", values_.measure, "M",
          "a measure of the experiment's table: " + measures + " (default: mean_food)");
  AddText(command, "--band", values_.band, "ci95|iqr|sd",
          "the band: the mean's 95 % interval, the quartiles about the median, or one "
          "standard deviation about the mean (default: ci95)");
  command.add_flag("--runs", values_.runs, "draw each run as a thin line under its band");
}

int ExperimentPlotCommand::Run(RunContext&, const CommonOptions& common) {
  if (!values_.dir) throw UsageError("the experiment folder is required");
  const std::string measure = values_.measure.value_or("mean_food");
  // Checked before the renderer is started, so a misspelt measure is reported as a usage error of
  // this command. Only invalid_argument is translated; other exceptions pass through.
  try {
    RequireRunMeasure(measure);
  } catch (const std::invalid_argument& e) {
    throw UsageError(std::string("--measure: ") + e.what());
  }
  const std::string band = values_.band.value_or("ci95");
  // The parsed kind serves as a check only; what goes to the renderer is the text itself. A new
  // kind therefore has to be known to ParseBandKind and also be named in this message and in the
  // help.
  if (!ParseBandKind(band)) throw UsageError("--band is ci95, iqr or sd, not \"" + band + "\"");
  // The extra arguments are told apart by position: measure, band, then "1" or "0" for the run
  // lines. Without options they are "mean_food", "ci95" and "0". Changing their order means
  // changing the renderer's reading of them too.
  return RenderPicture("band", *values_.dir, values_.picture, common,
                       {measure, band, values_.runs ? "1" : "0"});
}

}  // namespace

std::unique_ptr<Command> MakeExperimentPlotCommand() {
  return std::make_unique<ExperimentPlotCommand>(CommandInfo{
      "experiment plot",
      "DIR --out OUT.png|.svg|.pdf [--measure M] [--band ci95|iqr|sd] [--runs] [--width W] "
      "[--height H]",
      "draw the band plot of a measure of an experiment as a PNG, SVG or PDF picture (with "
      "ravlox-render)"});
}

}  // namespace ravlox::cli
