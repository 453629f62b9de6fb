// ravlox-cli experiment status DIR: each run's generation against the target, and the
// state of the Slurm task that last took it where one was submitted.

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "cli/command.h"
#include "cli/support/command_line.h"
#include "cluster/run_tasks.h"
#include "experiment/experiment_layout.h"

namespace ravlox::cli {
namespace {

// Reads and prints; it changes nothing in the experiment, so it can be called while runs are going
// on.
class ExperimentStatusCommand final : public Command {
 public:
  using Command::Command;
  void Declare(CLI::App& command) override;
  int Run(RunContext& context, const CommonOptions& common) override;

 private:
  struct {
    std::optional<std::string> dir;
  } values_;
};

void ExperimentStatusCommand::Declare(CLI::App& command) {
  AddText(command, "DIR", values_.dir, "", "the experiment folder");
}

int ExperimentStatusCommand::Run(RunContext&, const CommonOptions&) {
  if (!values_.dir) throw UsageError("the experiment folder is required");
  const Experiment experiment = OpenExperiment(*values_.dir);
  const int target = experiment.file.generations;
  // Keyed by run index and read once before the loop, so all lines show the same state of the
  // tasks.
  const std::map<int, RunTask> tasks = LastTasksOfRuns(experiment.folder);
  std::size_t complete = 0;
  for (const ExperimentRun& run : experiment.runs) {
    const int g = CompletedGenerations(experiment.PopulationFile(run));
    // Reaching or passing the target counts as done, so a run carried beyond it is not shown as
    // unfinished.
    if (g >= target) ++complete;
    // The fields are separated by tabs for scripts to split: a run c1-r2 at 3 of 5 prints "c1-r2",
    // "3/5", and one at 5 of 5 has "done" as a third field.
    std::printf("%s\t%d/%d%s", run.name.c_str(), g, target, g >= target ? "\tdone" : "");
    // A run that was never submitted has no entry and gets no Slurm field. The field is third or
    // fourth depending on whether "done" stands before it.
    const auto task = tasks.find(run.index);
    if (task != tasks.end())
      std::printf("\tslurm %s %s", task->second.Id().c_str(), task->second.state.c_str());
    std::printf("\n");
  }
  std::printf("%zu of %zu runs done\n", complete, experiment.runs.size());
  // Zero even when runs are unfinished; a script has to read the last line to learn whether all
  // are done.
  return 0;
}

}  // namespace

std::unique_ptr<Command> MakeExperimentStatusCommand() {
  return std::make_unique<ExperimentStatusCommand>(CommandInfo{
      "experiment status", "DIR",
      "print each run's generation against the target, and its last Slurm task's state"});
}

}  // namespace ravlox::cli
