/*
 * Condenses the experiment table into one row per condition and generation and prints those rows
 * as tab-separated text. The table rows are grouped, three measures are pulled out of each group,
 * and SummariseValues reduces each to its mean, spread and quartiles. SummaryText puts the
 * condition's varied values in front, so its rows must come from the same experiment.
 */
#include "experiment/experiment_summary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "experiment/sample_measures.h"
#include "experiment/student_t.h"

namespace ravlox {

namespace {

std::string ThreeDecimals(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

void AppendMeasure(std::string& line, const MeasureSummary& m) {
  line += "\t" + ThreeDecimals(m.mean);
  // A missing spread leaves the field empty but keeps its tab, so later columns stay in place.
  line += "\t" + (m.sd ? ThreeDecimals(*m.sd) : std::string());
  line += "\t" + (m.ci95 ? ThreeDecimals(*m.ci95) : std::string());
  line += "\t" + ThreeDecimals(m.median);
  line += "\t" + ThreeDecimals(m.q1);
  line += "\t" + ThreeDecimals(m.q3);
}

}  // namespace

MeasureSummary SummariseValues(const std::vector<double>& values) {
  MeasureSummary m;
  const auto n = static_cast<double>(values.size());
  m.mean = Mean(values);
  std::vector<double> sorted = values;
  std::sort(sorted.begin(), sorted.end());
  m.median = Median(sorted);
  m.q1 = Quantile(sorted, 0.25);
  m.q3 = Quantile(sorted, 0.75);
  // A single value has no spread, so sd and ci95 stay unset; below this line there is at least 1
  // degree of freedom.
  if (values.size() < 2) return m;
  m.sd = SampleStandardDeviation(values);
  // The half width of the interval around the mean. With 16 values and an sd of 8 it is
  // StudentT95(15) * 8 / 4.
  m.ci95 = StudentT95(static_cast<int>(values.size()) - 1) * *m.sd / std::sqrt(n);
  return m;
}

std::vector<SummaryRow> SummariseTable(const std::vector<TableRow>& table) {
  // per condition and generation, the rows of its runs in run order
  std::map<std::pair<int, int>, std::vector<const TableRow*>> cells;
  // The map sorts by condition, then generation, which sets the order of the result. A run without
  // a row for a generation is absent from that cell, so the count of runs can be below the
  // replicates.
  for (const TableRow& row : table) cells[{row.run->condition, row.generation}].push_back(&row);
  const std::size_t max_food = static_cast<std::size_t>(MeasureIndex("max_food")),
                    mean_food = static_cast<std::size_t>(MeasureIndex("mean_food")),
                    mean_bumps = static_cast<std::size_t>(MeasureIndex("mean_bumps"));
  std::vector<SummaryRow> rows;
  for (const auto& [key, runs] : cells) {
    SummaryRow row;
    row.condition = key.first;
    row.generation = key.second;
    row.runs = static_cast<int>(runs.size());
    // The init capture gives the structured binding a plain name, since C++17 does not let a
    // lambda capture such a binding directly.
    const auto values = [&cell = runs](std::size_t measure) {
      std::vector<double> v;
      v.reserve(cell.size());
      for (const TableRow* r : cell) v.push_back(r->measures[measure]);
      return v;
    };
    row.max_food = SummariseValues(values(max_food));
    row.mean_food = SummariseValues(values(mean_food));
    row.mean_bumps = SummariseValues(values(mean_bumps));
    rows.push_back(row);
  }
  return rows;
}

std::vector<SummaryRow> SummariseExperiment(const Experiment& experiment) {
  return SummariseTable(ReadExperimentTable(experiment));
}

std::string SummaryText(const Experiment& experiment, const std::vector<SummaryRow>& rows) {
  std::string text;
  for (const VariedSetting& v : experiment.file.varied) text += v.key + "\t";
  text += "generation\truns";
  for (const char* measure : {"max_food", "mean_food", "mean_bumps"}) {
    // The parts stand in the order in which AppendMeasure writes them; the two must change
    // together.
    for (const char* part : {"mean", "sd", "ci95", "median", "q1", "q3"})
      text += std::string("\t") + measure + "_" + part;
  }
  text += "\r\n";
  // the first run of each condition holds its values
  std::map<int, const ExperimentRun*> first;
  for (const ExperimentRun& run : experiment.runs) first.emplace(run.condition, &run);
  for (const SummaryRow& row : rows) {
    std::string line;
    for (const std::string& value : first.at(row.condition)->values) line += value + "\t";
    line += std::to_string(row.generation) + "\t" + std::to_string(row.runs);
    AppendMeasure(line, row.max_food);
    AppendMeasure(line, row.mean_food);
    AppendMeasure(line, row.mean_bumps);
    text += line + "\r\n";
  }
  return text;
}

}  // namespace ravlox
