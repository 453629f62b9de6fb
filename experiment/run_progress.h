#pragma once
// How far a run of an experiment has come, from its files alone.

#include <optional>
#include <vector>

#include "app/statistics_file.h"
#include "experiment/experiment_layout.h"

namespace ravlox {

struct RunProgress {
  int completed = 0;                // generations complete
  std::vector<StatisticsRow> rows;  // of generations 0 .. min(completed, target) - 1, in order
};

// Only the statistics rows of complete generations count: a row written by an evaluation
// whose breeding a kill cut short is passed over, as the next Start drops it.
RunProgress ReadRunProgress(const Experiment& experiment, const ExperimentRun& run);

}  // namespace ravlox
