#include "experiment/run_measures.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "experiment/experiment_summary.h"
#include "experiment/run_progress.h"

namespace ravlox {

namespace {

struct Measure {
  const char* name;
  const char* label;
  long long StatisticsRow::*field;
};

const Measure kMeasures[] = {
    {"max_food", "max food count", &StatisticsRow::max_food},
    {"mean_food", "mean food count", &StatisticsRow::mean_food},
    {"max_bumps", "max bump count", &StatisticsRow::max_bumps},
    {"mean_bumps", "mean bump count", &StatisticsRow::mean_bumps},
};

const Measure* FindMeasure(const std::string& name) {
  for (const Measure& m : kMeasures) {
    if (name == m.name) return &m;
  }
  return nullptr;
}

}  // namespace

const std::vector<std::string>& RunMeasureNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (const Measure& m : kMeasures) all.emplace_back(m.name);
    return all;
  }();
  return names;
}

std::string MeasureLabel(const std::string& measure) {
  const Measure* m = FindMeasure(measure);
  return m ? m->label : measure;
}

void RequireRunMeasure(const std::string& measure) {
  if (FindMeasure(measure)) return;
  std::string known;
  for (const std::string& name : RunMeasureNames()) known += (known.empty() ? "" : ", ") + name;
  throw std::invalid_argument("unknown measure \"" + measure + "\" (known: " + known + ")");
}

std::vector<RunSeries> ReadRunSeries(const Experiment& experiment, const std::string& measure) {
  RequireRunMeasure(measure);
  const Measure* m = FindMeasure(measure);
  std::vector<RunSeries> all;
  for (const ExperimentRun& run : experiment.runs) {
    RunSeries series{&run, {}};
    for (const StatisticsRow& row : ReadRunProgress(experiment, run).rows)
      series.points.emplace_back(static_cast<int>(row.generation),
                                 static_cast<double>(row.*(m->field)));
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

double Quantile(const std::vector<double>& sorted, double q) {
  const double place = q * static_cast<double>(sorted.size() - 1);
  const auto below = static_cast<std::size_t>(std::floor(place));
  const std::size_t above = std::min(below + 1, sorted.size() - 1);
  return sorted[below] + (place - static_cast<double>(below)) * (sorted[above] - sorted[below]);
}

std::vector<BandPoint> ConditionBand(const std::vector<RunSeries>& series, int condition,
                                     BandKind kind) {
  std::map<int, std::vector<double>> by_generation;
  for (const RunSeries& s : series) {
    if (s.run->condition != condition) continue;
    for (const auto& [g, value] : s.points) by_generation[g].push_back(value);
  }
  std::vector<BandPoint> band;
  for (auto& [g, values] : by_generation) {
    BandPoint p{g, static_cast<int>(values.size()), 0, 0, 0};
    if (kind == BandKind::kIqr) {
      std::sort(values.begin(), values.end());
      p.centre = Quantile(values, 0.5);
      p.low = Quantile(values, 0.25);
      p.high = Quantile(values, 0.75);
    } else {
      const MeasureSummary m = SummariseValues(values);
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
