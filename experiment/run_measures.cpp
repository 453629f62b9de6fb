/*
 * Picks one measure out of the runs' table rows and condenses the runs of a condition into a band
 * by generation. ReadRunSeries checks the measure's name and collects its value from each row of
 * ReadRunTable; ConditionBand regroups those series by generation and takes centre and spread from
 * quantiles or from SummariseValues. Each series points at a run inside the Experiment, which must
 * outlive it.
 */
#include "experiment/run_measures.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "experiment/experiment_summary.h"
#include "experiment/experiment_table.h"
#include "experiment/sample_measures.h"

namespace ravlox {

namespace {

// Indexed by MeasureIndex, so the labels must keep the order of kMeasureNames.
const char* const kLabels[kMeasures] = {
    "max food count",         "mean food count", "median food count", "first quartile of food",
    "third quartile of food", "mean bump count", "max bump count"};

}  // namespace

const std::vector<std::string>& RunMeasureNames() {
  static const std::vector<std::string> names(kMeasureNames.begin(), kMeasureNames.end());
  return names;
}

void RequireRunMeasure(const std::string& measure) {
  if (MeasureIndex(measure) >= 0) return;
  std::string known;
  for (const std::string& name : RunMeasureNames()) known += (known.empty() ? "" : ", ") + name;
  throw std::invalid_argument("unknown measure \"" + measure + "\" (known: " + known + ")");
}

std::string MeasureLabel(const std::string& measure) {
  const int index = MeasureIndex(measure);
  return index < 0 ? measure : kLabels[index];
}

std::vector<RunSeries> ReadRunSeries(const Experiment& experiment, const std::string& measure) {
  // Has to come before the cast below, which would turn the -1 of an unknown name into a huge
  // index.
  RequireRunMeasure(measure);
  const auto index = static_cast<std::size_t>(MeasureIndex(measure));
  std::vector<RunSeries> all;
  for (const ExperimentRun& run : experiment.runs) {
    RunSeries series{&run, {}};
    for (const TableRow& row : ReadRunTable(experiment, run))
      series.points.emplace_back(row.generation, row.measures[index]);
    all.push_back(std::move(series));
  }
  return all;
}

std::optional<BandKind> ParseBandKind(std::string_view text) {
  if (text == "ci95") return BandKind::kCi95;
  if (text == "iqr") return BandKind::kIqr;
  if (text == "sd") return BandKind::kSd;
  return std::nullopt;
}

std::vector<BandPoint> ConditionBand(const std::vector<RunSeries>& series, int condition,
                                     BandKind kind) {
  // The map keeps generations in rising order, and a generation is entered only with a value, so
  // no group below is empty.
  std::map<int, std::vector<double>> by_generation;
  for (const RunSeries& s : series) {
    if (s.run->condition != condition) continue;
    for (const auto& [g, value] : s.points) by_generation[g].push_back(value);
  }
  std::vector<BandPoint> band;
  for (auto& [g, values] : by_generation) {
    // n can shrink towards later generations, which runs still going have not reached.
    BandPoint p{g, static_cast<int>(values.size()), 0, 0, 0};
    if (kind == BandKind::kIqr) {
      std::sort(values.begin(), values.end());
      p.centre = Quantile(values, 0.5);
      p.low = Quantile(values, 0.25);
      p.high = Quantile(values, 0.75);
    } else {
      const MeasureSummary m = SummariseValues(values);
      // A single run has neither sd nor ci95; the half width is then 0 and the band closes to the
      // mean.
      const double half = (kind == BandKind::kSd ? m.sd : m.ci95).value_or(0);
      p.centre = m.mean;
      // every measure is a count: a spread below zero means nothing
      p.low = std::max(0.0, m.mean - half);
      p.high = m.mean + half;
    }
    band.push_back(p);
  }
  return band;
}

}  // namespace ravlox
