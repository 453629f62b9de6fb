// ravlox-cli run FILE.npf: Open, then Start; SIGINT or SIGTERM acts as Stop.

#include <signal.h>

#include <csignal>
#include <cstdio>
#include <filesystem>

#include "app/commands.h"
#include "app/evaluation.h"
#include "app/run_control.h"
#include "brain/animat_record.h"
#include "cli/command_line.h"
#include "cli/console_window.h"
#include "genetics/breeding.h"
#include "platform/files.h"
#include "platform/text_writer.h"

namespace ravlox::cli {
namespace {

volatile std::sig_atomic_t stop_signal = 0;

void OnStopSignal(int) {
  stop_signal = 1;
}

// Without SA_RESTART, so that a signal also ends a system call that would wait on (the
// open of a FIFO nobody reads) and the stop is seen at once.
void InstallStopSignals() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

// Turns a signal into the Stop command at the next point where the run looks at events;
// the flag stays set, so a signal that came while the population was opened still stops.
void CheckStopSignal() {
  if (stop_signal) StopClick();
}

void AppendScores(const std::string& path, int generation, const AnimatRecordTable& records) {
  const bool is_new = !FileExists(path);
  TextWriter scores(path, TextWriter::Mode::kAppend);
  if (is_new) scores.WriteLine("generation\tanimat\tfood\tbumps");
  for (int n = 1; n <= kAnimats; ++n) {
    scores.WriteInt(generation);
    scores.Put('\t');
    scores.WriteInt(n);
    scores.Put('\t');
    scores.WriteInt(records[n].FoodEaten);
    scores.Put('\t');
    scores.WriteInt(records[n].Bumps);
    scores.EndLine();
  }
  scores.CloseSynced();
}

int RunCommand(Arguments& args, const CommonOptions& common) {
  auto generations = args.TakeInt("--generations", 0, 2147483647L);
  auto scores = args.TakeValue("--scores");
  auto threads = args.TakeInt("--threads", 1, 4096);
  const bool timing = args.TakeFlag("--timing");
  auto file = args.TakePositional();
  args.ExpectNoMore();
  if (!file) throw UsageError("the population file is required");

  if (threads) EvaluationThreads = BreedingThreads = static_cast<int>(*threads);
  InstallStopSignals();
  ConsoleWindow window;
  window.verbose = common.verbose;
  window.dialog_answer = std::filesystem::absolute(*file).lexically_normal().string();
  window.on_pending_events = CheckStopSignal;
  if (!OpenCommand(window)) return 1;
  if (generations && *generations == 0) return 0;
  if (stop_signal) {
    window.ShowMessage("User termination of run");
    return 130;
  }
  RunLimits limits;
  limits.generations = generations ? static_cast<int>(*generations) : -1;
  if (scores) {
    const std::string path = *scores;
    limits.on_generation_done = [path](int generation, const AnimatRecordTable& records) {
      AppendScores(path, generation, records);
    };
  }
  if (timing) {
    limits.on_phase_timed = [](const char* phase, double seconds) {
      std::fprintf(stderr, "%s %.3f s\n", phase, seconds);
    };
  }
  switch (StartCommand(window, limits)) {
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
    "run", "FILE.npf [--generations N] [--scores FILE] [--threads N] [--timing]", RunCommand);

}  // namespace
}  // namespace ravlox::cli
