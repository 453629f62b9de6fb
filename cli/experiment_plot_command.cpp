// ravlox-cli experiment plot DIR --out OUT.png|.svg|.pdf [--measure M] [--band B] [--runs]
// [--width W] [--height H]: the band plot of an experiment as a picture, drawn by
// ravlox-render without a display.

#include <optional>
#include <stdexcept>
#include <string>

#include "cli/registry.h"
#include "cli/renderer.h"
#include "cli/support/command_line.h"
#include "experiment/run_measures.h"

namespace ravlox::cli {
namespace {

struct {
  std::optional<std::string> dir;
  PictureOptions picture;
  std::optional<std::string> measure;
  std::optional<std::string> band;
  bool runs = false;
} values;

void Declare(CLI::App& command) {
  AddText(command, "DIR", values.dir, "", "the experiment folder");
  DeclarePictureOptions(command, values.picture);
  std::string measures;
  for (const std::string& name : RunMeasureNames())
    measures += (measures.empty() ? "" : ", ") + name;
  AddText(command, "--measure", values.measure, "M",
          "a measure of the experiment's table: " + measures + " (default: mean_food)");
  AddText(command, "--band", values.band, "ci95|iqr|sd",
          "the band: the mean's 95 % interval, the quartiles about the median, or one "
          "standard deviation about the mean (default: ci95)");
  command.add_flag("--runs", values.runs, "draw each run as a thin line under its band");
}

int Run(RunContext&, const CommonOptions& common) {
  if (!values.dir) throw UsageError("the experiment folder is required");
  const std::string measure = values.measure.value_or("mean_food");
  try {
    RequireRunMeasure(measure);
  } catch (const std::invalid_argument& e) {
    throw UsageError(std::string("--measure: ") + e.what());
  }
  const std::string band = values.band.value_or("ci95");
  if (!ParseBandKind(band)) throw UsageError("--band is ci95, iqr or sd, not \"" + band + "\"");
  return RenderPicture("band", *values.dir, values.picture, common,
                       {measure, band, values.runs ? "1" : "0"});
}

const CommandRegistration registration(
    {"experiment plot",
     "DIR --out OUT.png|.svg|.pdf [--measure M] [--band ci95|iqr|sd] [--runs] [--width W] "
     "[--height H]",
     "draw the band plot of a measure of an experiment as a PNG, SVG or PDF picture (with "
     "ravlox-render)",
     Declare, Run});

}  // namespace
}  // namespace ravlox::cli
