// ravlox-cli experiment status DIR: each run's generation against the target.

#include <cstdio>

#include "cli/command_line.h"
#include "experiment/experiment_layout.h"

namespace ravlox::cli {
namespace {

int ExperimentStatusCommand(Arguments& args, const CommonOptions&) {
  const auto dir = args.TakePositional();
  args.ExpectNoMore();
  if (!dir) throw UsageError("the experiment folder is required");
  const Experiment experiment = OpenExperiment(*dir);
  const int target = experiment.file.generations;
  std::size_t complete = 0;
  for (const ExperimentRun& run : experiment.runs) {
    const int g = CompletedGenerations(experiment.PopulationFile(run));
    if (g >= target) ++complete;
    std::printf("%s\t%d/%d%s\n", run.name.c_str(), g, target, g >= target ? "\tdone" : "");
  }
  std::printf("%zu of %zu runs done\n", complete, experiment.runs.size());
  return 0;
}

const CommandRegistration registration("experiment status", "DIR", ExperimentStatusCommand);

}  // namespace
}  // namespace ravlox::cli
