#pragma once
// The table of an experiment: one row per run and generation, with the measures of that
// generation computed from the run's scores file (every animat's food and bumps).

#include <array>
#include <string>
#include <vector>

#include "experiment/experiment_layout.h"

namespace ravlox {

// The measures of a generation, in the table's order, named by kMeasureNames.
constexpr std::size_t kMeasures = 7;
constexpr std::array<const char*, kMeasures> kMeasureNames = {
    "max_food", "mean_food", "median_food", "q1_food", "q3_food", "mean_bumps", "max_bumps"};
using GenerationMeasures = std::array<double, kMeasures>;

struct TableRow {
  const ExperimentRun* run = nullptr;
  int generation = 0;
  GenerationMeasures measures{};
};

// The index of the measure named `name` in kMeasureNames, or -1.
int MeasureIndex(const std::string& name);
// The measures of one generation's food and bumps (240 each).
GenerationMeasures MeasureGeneration(std::vector<double> food, std::vector<double> bumps);
// The run's complete generations below the target, in order, from its scores file; raises
// FileError naming the file for a row that cannot be read, and for a complete generation
// whose rows are missing or not one per animat.
std::vector<TableRow> ReadRunTable(const Experiment& experiment, const ExperimentRun& run);
// Every run in manifest order, its generations in order.
std::vector<TableRow> ReadExperimentTable(const Experiment& experiment);
// Header "run folder condition replicate seed", the varied keys, "generation" and the
// measures; then one line per row, numbers in their shortest exact text. Tab-separated,
// CR LF; no path, no time.
std::string TableText(const Experiment& experiment, const std::vector<TableRow>& rows);

}  // namespace ravlox
