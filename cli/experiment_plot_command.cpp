// ravlox-cli experiment plot DIR --png OUT.png [--width W] [--height H]: the band plot of
// an experiment as a picture, drawn without a display.

#include <QApplication>
#include <cstdlib>

#include "cli/command_line.h"
#include "gui/experiment_plot.h"
#include "platform/files.h"

namespace ravlox::cli {
namespace {

int ExperimentPlotCommand(Arguments& args, const CommonOptions&) {
  const auto png = args.TakeValue("--png");
  const auto width = args.TakeInt("--width", 100, 10000);
  const auto height = args.TakeInt("--height", 100, 10000);
  const auto dir = args.TakePositional();
  args.ExpectNoMore();
  if (!dir) throw UsageError("the experiment folder is required");
  if (!png) throw UsageError("--png OUT.png is required");

  const Experiment experiment = OpenExperiment(*dir);
  const std::vector<SummaryRow> rows = SummariseExperiment(experiment);
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) qputenv("QT_QPA_PLATFORM", "offscreen");
  int argc = 1;
  char name[] = "ravlox-cli";
  char* argv[] = {name, nullptr};
  QApplication application(argc, argv);
  const QImage image = gui::RenderExperimentPlot(
      experiment, rows, "Experiment " + QString::fromStdString(experiment.file.name),
      static_cast<int>(width.value_or(1000)), static_cast<int>(height.value_or(600)));
  if (!image.save(QString::fromStdString(*png), "PNG")) {
    throw FileError(*png, "cannot be written as a PNG picture");
  }
  return 0;
}

const CommandRegistration registration("experiment plot",
                                       "DIR --png OUT.png [--width W] [--height H]",
                                       ExperimentPlotCommand);

}  // namespace
}  // namespace ravlox::cli
