#pragma once
// The summary of an experiment: per condition and generation, over its runs, the highest
// food, mean food and mean bumps of the table (the exact measures of the runs' scores):
// their mean, standard deviation, the half width of the 95 % confidence interval of the
// mean (Student's t), median and quartiles.

#include <optional>
#include <string>
#include <vector>

#include "experiment/experiment_table.h"

namespace ravlox {

struct MeasureSummary {
  double mean = 0;
  std::optional<double> sd, ci95;  // nothing with a single run
  double median = 0, q1 = 0, q3 = 0;
};

struct SummaryRow {
  int condition = 0;  // from 1, as the runs number them
  int generation = 0;
  int runs = 0;  // runs of the condition that completed the generation
  MeasureSummary max_food, mean_food, mean_bumps;
};

// The mean, standard deviation (n - 1), interval, median and quartiles (as Quantile) of
// the values, which are not empty.
MeasureSummary SummariseValues(const std::vector<double>& values);
// Every condition in turn, its generations in order; generations no run completed are left
// out. Runs still going count for the generations they have completed.
std::vector<SummaryRow> SummariseTable(const std::vector<TableRow>& table);
// The summary of the experiment's table; raises FileError as ReadExperimentTable does.
std::vector<SummaryRow> SummariseExperiment(const Experiment& experiment);
// A header line, then a line per row: the condition's varied values as the file gives
// them, generation, runs, then mean, sd, ci95, median, q1 and q3 of each measure with
// three decimals (empty sd and ci95 for a single run). Tab-separated, CR LF; no path, no
// time.
std::string SummaryText(const Experiment& experiment, const std::vector<SummaryRow>& rows);

}  // namespace ravlox
