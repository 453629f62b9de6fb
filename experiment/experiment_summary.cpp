#include "experiment/experiment_summary.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "experiment/run_progress.h"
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
  line += "\t" + (m.sd ? ThreeDecimals(*m.sd) : std::string());
  line += "\t" + (m.ci95 ? ThreeDecimals(*m.ci95) : std::string());
}

}  // namespace

MeasureSummary SummariseValues(const std::vector<double>& values) {
  MeasureSummary m;
  const auto n = static_cast<double>(values.size());
  if (values.empty()) return m;
  double sum = 0;
  for (double v : values) sum += v;
  m.mean = sum / n;
  if (values.size() < 2) return m;
  double squares = 0;
  for (double v : values) squares += (v - m.mean) * (v - m.mean);
  m.sd = std::sqrt(squares / (n - 1));
  m.ci95 = StudentT95(static_cast<int>(values.size()) - 1) * *m.sd / std::sqrt(n);
  return m;
}

std::vector<SummaryRow> SummariseExperiment(const Experiment& experiment) {
  // per condition and generation, the rows of its runs in run order
  std::map<std::pair<int, long long>, std::vector<StatisticsRow>> cells;
  for (const ExperimentRun& run : experiment.runs) {
    for (const StatisticsRow& row : ReadRunProgress(experiment, run).rows)
      cells[{run.condition, row.generation}].push_back(row);
  }
  std::vector<SummaryRow> rows;
  for (const auto& [key, runs] : cells) {
    SummaryRow row;
    row.condition = key.first;
    row.generation = static_cast<int>(key.second);
    row.runs = static_cast<int>(runs.size());
    std::vector<double> max_food, mean_food, mean_bumps;
    for (const StatisticsRow& r : runs) {
      max_food.push_back(static_cast<double>(r.max_food));
      mean_food.push_back(static_cast<double>(r.mean_food));
      mean_bumps.push_back(static_cast<double>(r.mean_bumps));
    }
    row.max_food = SummariseValues(max_food);
    row.mean_food = SummariseValues(mean_food);
    row.mean_bumps = SummariseValues(mean_bumps);
    rows.push_back(row);
  }
  return rows;
}

std::string SummaryText(const Experiment& experiment, const std::vector<SummaryRow>& rows) {
  std::string text;
  for (const VariedSetting& v : experiment.file.varied) text += v.key + "\t";
  text += "generation\truns";
  for (const char* measure : {"max_food", "mean_food", "mean_bumps"}) {
    for (const char* part : {"mean", "sd", "ci95"})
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
