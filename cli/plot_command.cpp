// ravlox-cli plot FILE.dat --png OUT.png [--width W] [--height H]: the fitness plot of a
// statistics file as a picture, drawn without a display.

#include <QApplication>
#include <QFileInfo>
#include <cstdlib>
#include <optional>

#include "app/statistics_file.h"
#include "cli/command_line.h"
#include "cli/registry.h"
#include "gui/fitness_plot.h"
#include "platform/files.h"

namespace ravlox::cli {
namespace {

struct {
  std::optional<std::string> file;
  std::optional<std::string> png;
  std::optional<long> width;
  std::optional<long> height;
} values;

void Declare(CLI::App& command) {
  AddText(command, "FILE.dat", values.file, "", "the statistics file");
  AddText(command, "--png", values.png, "OUT.png", "the picture to write (required)");
  AddWholeNumber(command, "--width", values.width, 100, 10000,
                 "the picture's width in pixels (default: 1000)");
  AddWholeNumber(command, "--height", values.height, 100, 10000,
                 "the picture's height in pixels (default: 600)");
}

int Run(const CommonOptions&) {
  if (!values.file) throw UsageError("no statistics file given");
  if (!values.png) throw UsageError("--png OUT.png is required");

  const std::vector<StatisticsRow> rows = ReadStatisticsFile(*values.file);
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) qputenv("QT_QPA_PLATFORM", "offscreen");
  int argc = 1;
  char name[] = "ravlox-cli";
  char* argv[] = {name, nullptr};
  QApplication application(argc, argv);
  const QString title =
      "Fitness of " + QFileInfo(QString::fromStdString(*values.file)).completeBaseName();
  const QImage image =
      gui::RenderFitnessPlot(rows, title, static_cast<int>(values.width.value_or(1000)),
                             static_cast<int>(values.height.value_or(600)));
  if (!image.save(QString::fromStdString(*values.png), "PNG")) {
    throw FileError(*values.png, "cannot be written as a PNG picture");
  }
  return 0;
}

const CommandRegistration registration(
    {"plot", "FILE.dat --png OUT.png [--width W] [--height H]",
     "draw the fitness plot of a statistics file as a PNG picture", Declare, Run});

}  // namespace
}  // namespace ravlox::cli
