// ravlox-cli run FILE.npf: Open, then Start; SIGINT or SIGTERM acts as Stop.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/commands.h"
#include "app/evaluation.h"
#include "app/run_control.h"
#include "app/scores_file.h"
#include "brain/animat_record.h"
#include "cli/command.h"
#include "cli/support/command_line.h"
#include "cli/support/console_window.h"
#include "cli/support/stop_signal.h"
#include "genetics/breeding.h"
#include "genetics/population_values.h"
#include "platform/files.h"

namespace ravlox::cli {
namespace {

// The last line of a run on stdout: why it ended, and where the population stands.
int EndRun(const PopulationValuesRecord& population, const std::string& why, int exit_code) {
  std::printf("Run ended: %s; the population stands at generation %d.\n", why.c_str(),
              population.CurrentGeneration);
  return exit_code;
}

// Drives the same Open and Start commands as a window would, with a ConsoleWindow supplying the
// file name and the pending-events hook. Its exit codes are 0 when the generations are done, 130
// for a stop and 1 for an error.
class RunCommand final : public Command {
 public:
  using Command::Command;
  void Declare(CLI::App& command) override;
  int Run(RunContext& context, const CommonOptions& common) override;

 private:
  struct {
    std::optional<std::string> file;
    std::optional<long> generations;
    std::optional<std::string> scores;
    std::optional<long> threads;
    bool timing = false;
  } values_;
};

void RunCommand::Declare(CLI::App& command) {
  AddText(command, "FILE.npf", values_.file, "", "the population file");
  // The upper bound is the largest 32-bit int, which lets Run cast the value to int without loss.
  AddWholeNumber(command, "--generations", values_.generations, 0, 2147483647L,
                 "stop when this many more generations are complete; 0 only opens the "
                 "population (default: until SIGINT or SIGTERM)");
  AddText(command, "--scores", values_.scores, "FILE",
          "append every animat's food and bumps of each generation to this file");
  AddWholeNumber(command, "--threads", values_.threads, 1, 4096,
                 "worker threads for the lives and the breeding (default: all cores; 1: "
                 "sequential)");
  command.add_flag("--timing", values_.timing, "print the time of each phase on stderr");
}

int RunCommand::Run(RunContext& context, const CommonOptions& common) {
  if (!values_.file) throw UsageError("the population file is required");
  // before a generation is spent on it
  if (values_.scores) RefuseSpecialOutput(*values_.scores);

  // Installed before the population is opened, so a signal that arrives during the opening is
  // recorded and acted on below.
  InstallStopSignals();
  ConsoleWindow window;
  window.verbose = common.verbose;
  // The answer that OpenDialog will give. It is made absolute and freed of dot parts: from /data,
  // "runs/../a.npf" becomes "/data/a.npf".
  window.dialog_answer = std::filesystem::absolute(*values_.file).lexically_normal().string();
  // ProcessPendingEvents calls this, which is how a recorded signal reaches the run control while
  // work is going on. The reference is valid because context outlives the window.
  window.on_pending_events = [&context] { CheckStopSignal(context.RunControl); };
  // No population stands at any generation here, so the closing line is printed directly and not
  // by EndRun.
  if (!OpenCommand(context, window)) {
    std::puts("Run ended: an error; the population was not opened.");
    return 1;
  }
  // Shared by the shortcut for 0 and the normal end of a limited run.
  const std::string asked = "the generations asked for (" +
                            std::to_string(values_.generations.value_or(0)) + ") are done";
  // Zero generations means open only: it returns before StartCommand, and before the stop test, so
  // it reports 0 even if a signal came in meanwhile.
  if (values_.generations && *values_.generations == 0) return EndRun(context.Population, asked, 0);
  // A stop during the opening ends the run before any generation starts. 130 follows the shell
  // convention of 128 plus the signal number of SIGINT, and is used for SIGTERM too.
  if (stop_signal) {
    window.ShowMessage("User termination of run");
    return EndRun(context.Population, "stopped", 130);
  }
  RunLimits limits;
  // -1 stands for no limit, which leaves the run going until it is stopped. Zero cannot get here.
  limits.generations = values_.generations ? static_cast<int>(*values_.generations) : -1;
  // Without --threads the default of RunLimits is kept.
  if (values_.threads) limits.threads = static_cast<int>(*values_.threads);
  if (values_.scores) {
    const std::string path = *values_.scores;
    // The path is captured by value, so the callback does not depend on the local variable, which
    // is gone when this block ends.
    limits.on_generation_done = [path](int generation, const AnimatRecordTable& records) {
      AppendScores(path, generation, records);
    };
  }
  if (values_.timing) {
    limits.on_phase_timed = [](const char* phase, double seconds) {
      std::fprintf(stderr, "%s %.3f s\n", phase, seconds);
    };
  }
  // Finished and stopped runs return from the switch; a refused or failed start leaves it and is
  // sorted out below by whether a signal arrived.
  switch (StartCommand(context, window, limits)) {
    case RunOutcome::kGenerationsDone:
      return EndRun(context.Population, asked, 0);
    case RunOutcome::kStopped:
      return EndRun(context.Population, "stopped", 130);
    case RunOutcome::kRefused:
    case RunOutcome::kFailed:
      break;
  }
  // a signal that broke off a waiting system call ended the run as a stop does
  return stop_signal ? EndRun(context.Population, "stopped", 130)
                     : EndRun(context.Population, "an error", 1);
}

}  // namespace

std::unique_ptr<Command> MakeRunCommand() {
  return std::make_unique<RunCommand>(CommandInfo{
      "run", "FILE.npf [--generations N] [--scores FILE] [--threads N] [--timing]",
      "Open, then Start: evolve the population generation after generation", kAllCommonOptions});
}

}  // namespace ravlox::cli
