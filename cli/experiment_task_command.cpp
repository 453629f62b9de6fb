// ravlox-cli experiment task DIR INDEX [--threads T]: carries run INDEX of the experiment on
// to its last generation, as `ravlox-cli run` would with the run's settings file and seed.
// The experiment's pool, and a cluster's array task, run each run through it.

#include <filesystem>
#include <optional>
#include <string>

#include "app/commands.h"
#include "app/evaluation.h"
#include "app/run_control.h"
#include "cli/command_line.h"
#include "cli/console_window.h"
#include "cli/registry.h"
#include "cli/stop_signal.h"
#include "experiment/experiment_layout.h"
#include "genetics/breeding.h"
#include "platform/files.h"
#include "platform/random.h"
#include "settings/world_options.h"

namespace ravlox::cli {
namespace {

struct {
  std::optional<std::string> dir;
  std::optional<std::string> index;
  std::optional<long> threads;
} values;

void Declare(CLI::App& command) {
  AddText(command, "DIR", values.dir, "", "the experiment folder");
  AddText(command, "INDEX", values.index, "", "the run's index, as in the manifest");
  AddWholeNumber(command, "--threads", values.threads, 1, 4096,
                 "worker threads for the lives and the breeding (default: all cores)");
}

int Run(RunContext& context, const CommonOptions& common) {
  if (!values.dir || !values.index) {
    throw UsageError("the experiment folder and the run's index are required");
  }
  const Experiment experiment =
      OpenExperiment(std::filesystem::absolute(*values.dir).lexically_normal().string());
  const long i = ParseLong(*values.index, "INDEX", 1, static_cast<long>(experiment.runs.size()));
  const ExperimentRun& run = experiment.runs[static_cast<std::size_t>(i - 1)];

  // the run's own settings file alone, as `run --options` would read it
  SettingsRecord& settings = context.Settings;
  settings.OptionsFile = experiment.SettingsFile(run);
  if (!FileExists(settings.OptionsFile)) throw FileError(settings.OptionsFile, "is missing");
  SetDefaultWorldOptions(settings.WorldOptions);
  LoadWorldOptions(settings);
  SeedRandom(context.RunRandom, run.seed);
  if (values.threads) {
    context.RunControl.EvaluationThreads = static_cast<int>(*values.threads);
    context.RunControl.BreedingThreads = static_cast<int>(*values.threads);
  }

  InstallStopSignals();
  ConsoleWindow window;
  window.verbose = common.verbose;
  window.dialog_answer = experiment.PopulationFile(run);
  window.on_pending_events = [&context] { CheckStopSignal(context.RunControl); };
  if (!OpenCommand(context, window)) return 1;
  RunLimits limits;
  limits.until_generation = experiment.file.generations;
  limits.scores_file = experiment.ScoresFile(run);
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

const CommandRegistration registration(
    {"experiment task", "DIR INDEX [--threads T]",
     "carry one run of an experiment on to its last generation (what experiment run and a "
     "Slurm array task start)",
     Declare, Run});

}  // namespace
}  // namespace ravlox::cli
