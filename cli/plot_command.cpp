// ravlox-cli plot FILE.dat --png OUT.png [--width W] [--height H]: the fitness plot of a
// statistics file as a picture, drawn without a display.

#include <QApplication>
#include <QFileInfo>
#include <cstdlib>

#include "app/statistics_file.h"
#include "cli/command_line.h"
#include "gui/fitness_plot.h"
#include "platform/files.h"

namespace ravlox::cli {
namespace {

int PlotCommand(Arguments& args, const CommonOptions&) {
  const auto png = args.TakeValue("--png");
  const auto width = args.TakeInt("--width", 100, 10000);
  const auto height = args.TakeInt("--height", 100, 10000);
  const auto file = args.TakePositional();
  args.ExpectNoMore();
  if (!file) throw UsageError("no statistics file given");
  if (!png) throw UsageError("--png OUT.png is required");

  const std::vector<StatisticsRow> rows = ReadStatisticsFile(*file);
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) qputenv("QT_QPA_PLATFORM", "offscreen");
  int argc = 1;
  char name[] = "ravlox-cli";
  char* argv[] = {name, nullptr};
  QApplication application(argc, argv);
  const QString title = "Fitness of " + QFileInfo(QString::fromStdString(*file)).completeBaseName();
  const QImage image = gui::RenderFitnessPlot(rows, title, static_cast<int>(width.value_or(1000)),
                                              static_cast<int>(height.value_or(600)));
  if (!image.save(QString::fromStdString(*png), "PNG")) {
    throw FileError(*png, "cannot be written as a PNG picture");
  }
  return 0;
}

const CommandRegistration registration("plot", "FILE.dat --png OUT.png [--width W] [--height H]",
                                       PlotCommand);

}  // namespace
}  // namespace ravlox::cli
