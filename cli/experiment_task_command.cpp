// ravlox-cli experiment task DIR INDEX [--threads T]: carries run INDEX of the experiment on
// to its last generation, as `ravlox-cli run` would with the run's settings file and seed.
// The experiment's pool, and a cluster's array task, run each run through it.

#include <csignal>
#include <filesystem>

#include "app/commands.h"
#include "app/evaluation.h"
#include "app/run_control.h"
#include "cli/command_line.h"
#include "cli/console_window.h"
#include "experiment/experiment_layout.h"
#include "genetics/breeding.h"
#include "platform/files.h"
#include "platform/random.h"
#include "settings/world_options.h"

namespace ravlox::cli {
namespace {

volatile std::sig_atomic_t stop_signal = 0;

void OnStopSignal(int) {
  stop_signal = 1;
}

void CheckStopSignal() {
  if (stop_signal) StopClick();
}

int ExperimentTaskCommand(Arguments& args, const CommonOptions& common) {
  const auto threads = args.TakeInt("--threads", 1, 4096);
  const auto dir = args.TakePositional();
  const auto index = args.TakePositional();
  args.ExpectNoMore();
  if (!dir || !index) throw UsageError("the experiment folder and the run's index are required");
  const Experiment experiment =
      OpenExperiment(std::filesystem::absolute(*dir).lexically_normal().string());
  const long i = ParseLong(*index, "INDEX", 1, static_cast<long>(experiment.runs.size()));
  const ExperimentRun& run = experiment.runs[static_cast<std::size_t>(i - 1)];

  // the run's own settings file alone, as `run --options` would read it
  OptionsFile = experiment.SettingsFile(run);
  if (!FileExists(OptionsFile)) throw FileError(OptionsFile, "is missing");
  SetDefaultWorldOptions();
  LoadWorldOptions();
  SeedProcessRandom(run.seed);
  if (threads) EvaluationThreads = BreedingThreads = static_cast<int>(*threads);

  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
  ConsoleWindow window;
  window.verbose = common.verbose;
  window.dialog_answer = experiment.PopulationFile(run);
  window.on_pending_events = CheckStopSignal;
  if (!OpenCommand(window)) return 1;
  RunLimits limits;
  limits.until_generation = experiment.file.generations;
  switch (StartCommand(window, limits)) {
    case RunOutcome::kGenerationsDone:
      return 0;
    case RunOutcome::kStopped:
      return 130;
    case RunOutcome::kRefused:
    case RunOutcome::kFailed:
      break;
  }
  return 1;
}

const CommandRegistration registration("experiment task", "DIR INDEX [--threads T]",
                                       ExperimentTaskCommand);

}  // namespace
}  // namespace ravlox::cli
