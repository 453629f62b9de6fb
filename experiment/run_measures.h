#pragma once
// One measure of every run of an experiment by generation, and the band a plot draws over
// a condition's runs: the centre and spread at each generation.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "experiment/experiment_layout.h"

namespace ravlox {

// The measures of the experiment's table, from the runs' scores files: "max_food",
// "mean_food", "median_food", ...
const std::vector<std::string>& RunMeasureNames();
// Raises std::invalid_argument, naming the known ones, for a measure not among them.
void RequireRunMeasure(const std::string& measure);
// "max food count" for "max_food"; the name itself for an unknown one.
std::string MeasureLabel(const std::string& measure);

struct RunSeries {
  const ExperimentRun* run = nullptr;
  std::vector<std::pair<int, double>> points;  // generation, value; complete generations
};

// The measure of each run in manifest order, over its complete generations; raises
// std::invalid_argument for a measure that is not one of RunMeasureNames, and FileError
// for a scores file that cannot be read.
std::vector<RunSeries> ReadRunSeries(const Experiment& experiment, const std::string& measure);

// ci95: mean and its 95 % interval (Student's t); sd: mean and one standard deviation
// either side; iqr: median and the quartiles (linear interpolation, R's type 7).
enum class BandKind { kCi95, kIqr, kSd };
std::optional<BandKind> ParseBandKind(std::string_view text);  // "ci95", "iqr", "sd"

struct BandPoint {
  int generation = 0;
  int n = 0;  // runs that completed the generation
  double centre = 0, low = 0, high = 0;
};

// The band of the runs of `condition`: a point per generation any of them completed.
std::vector<BandPoint> ConditionBand(const std::vector<RunSeries>& series, int condition,
                                     BandKind kind);

}  // namespace ravlox
