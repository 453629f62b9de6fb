// ravlox-cli experiment task DIR INDEX [--threads T]: carries run INDEX of the experiment on
// to its last generation, as `ravlox-cli run` would with the run's settings file and seed.
// The experiment's pool, and a cluster's array task, run each run through it.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/commands.h"
#include "app/evaluation.h"
#include "app/run_control.h"
#include "cli/command.h"
#include "cli/support/command_line.h"
#include "cli/support/console_window.h"
#include "cli/support/stop_signal.h"
#include "experiment/experiment_layout.h"
#include "experiment/provenance.h"
#include "experiment/run_settings.h"
#include "genetics/breeding.h"
#include "platform/files.h"
#include "platform/parallel_for.h"
#include "platform/random.h"
#include "settings/world_options.h"

namespace ravlox::cli {
namespace {

class ExperimentTaskCommand final : public Command {
 public:
  using Command::Command;
  void Declare(CLI::App& command) override;
  int Run(RunContext& context, const CommonOptions& common) override;

 private:
  struct {
    std::optional<std::string> dir;
    std::optional<std::string> index;
    std::optional<long> threads;
  } values_;
};

void ExperimentTaskCommand::Declare(CLI::App& command) {
  AddText(command, "DIR", values_.dir, "", "the experiment folder");
  AddText(command, "INDEX", values_.index, "", "the run's index, as in the manifest");
  AddWholeNumber(command, "--threads", values_.threads, 1, 4096,
                 "worker threads for the lives and the breeding (default: all cores)");
}

// Open and Start on the run's population; the exit code.
int CarryOn(RunContext& context, const CommonOptions& common, const Experiment& experiment,
            const ExperimentRun& run, int threads) {
  InstallStopSignals();
  ConsoleWindow window;
  window.verbose = common.verbose;
  window.dialog_answer = experiment.PopulationFile(run);
  window.on_pending_events = [&context] { CheckStopSignal(context.RunControl); };
  if (!OpenCommand(context, window)) return stop_signal ? 130 : 1;
  RunLimits limits;
  limits.until_generation = experiment.file.generations;
  limits.scores_file = experiment.ScoresFile(run);
  limits.threads = threads;
  switch (StartCommand(context, window, limits)) {
    case RunOutcome::kGenerationsDone:
      return 0;
    case RunOutcome::kStopped:
      return 130;
    case RunOutcome::kRefused:
    case RunOutcome::kFailed:
      break;
  }
  // a signal that broke off a waiting system call ended the run as a stop does
  return stop_signal ? 130 : 1;
}

// The task's end in the provenance record; a record that cannot be written is said on
// stderr and leaves the exit code as it is.
void EndRow(const Experiment& experiment, const ExperimentRun& run, int code, int threads) {
  try {
    AppendProvenance(experiment.folder,
                     {"end", run.name, std::to_string(code),
                      std::to_string(CompletedGenerations(experiment.PopulationFile(run))),
                      std::to_string(threads)});
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
  }
}

int ExperimentTaskCommand::Run(RunContext& context, const CommonOptions& common) {
  if (!values_.dir || !values_.index) {
    throw UsageError("the experiment folder and the run's index are required");
  }
  const Experiment experiment =
      OpenExperiment(std::filesystem::absolute(*values_.dir).lexically_normal().string());
  const long i = ParseLong(*values_.index, "INDEX", 1, static_cast<long>(experiment.runs.size()));
  const ExperimentRun& run = experiment.runs[static_cast<std::size_t>(i - 1)];

  // the run's own settings file alone, every value checked before the run is touched
  RefuseLinkedFolder(experiment.RunFolder(run));
  SettingsRecord& settings = context.Settings;
  settings.OptionsFile = experiment.SettingsFile(run);
  LoadRunSettings(settings.OptionsFile, settings.WorldOptions);
  SeedRandom(context.RunRandom, run.seed);

  const int threads = values_.threads ? static_cast<int>(*values_.threads) : AvailableCores();
  const std::string population_file = experiment.PopulationFile(run);
  AppendProvenance(experiment.folder,
                   {"start", run.name, "", std::to_string(CompletedGenerations(population_file)),
                    std::to_string(threads)});
  int code = 1;
  try {
    code = CarryOn(context, common, experiment, run, threads);
  } catch (const std::exception&) {
    EndRow(experiment, run, 1, threads);
    throw;
  }
  EndRow(experiment, run, code, threads);
  return code;
}

}  // namespace

std::unique_ptr<Command> MakeExperimentTaskCommand() {
  return std::make_unique<ExperimentTaskCommand>(CommandInfo{
      "experiment task", "DIR INDEX [--threads T]",
      "carry one run of an experiment on to its last generation (what experiment run and a "
      "Slurm array task start)",
      kVerboseOption});
}

}  // namespace ravlox::cli
