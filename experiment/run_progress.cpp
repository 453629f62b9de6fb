#include "experiment/run_progress.h"

#include <algorithm>

#include "platform/files.h"

namespace ravlox {

RunProgress ReadRunProgress(const Experiment& experiment, const ExperimentRun& run) {
  RunProgress progress;
  progress.completed = CompletedGenerations(experiment.PopulationFile(run));
  const std::string statistics = experiment.StatisticsFile(run);
  if (!FileExists(statistics)) return progress;
  const int until = std::min(progress.completed, experiment.file.generations);
  for (const StatisticsRow& row : ReadStatisticsFile(statistics)) {
    // each generation once, in order; a later row of the same generation replaces it
    if (row.generation < 0 || row.generation >= until) continue;
    while (!progress.rows.empty() && progress.rows.back().generation >= row.generation)
      progress.rows.pop_back();
    progress.rows.push_back(row);
  }
  return progress;
}

}  // namespace ravlox
