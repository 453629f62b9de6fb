// ravlox-cli experiment run DIR [--jobs N] [--threads T]: every run short of the target,
// N at a time, each in a child process `ravlox-cli experiment task DIR INDEX --threads T`.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/support/command_line.h"
#include "cli/support/stop_signal.h"
#include "experiment/run_in_use.h"
#include "experiment/run_pool.h"
#include "experiment/run_progress.h"
#include "platform/child_process.h"
#include "platform/parallel_for.h"

namespace ravlox::cli {
namespace {

// "c1-r2: generation 3 of 5, best food 41, mean food 7"
std::string ProgressLine(const Experiment& experiment, const ExperimentRun& run) {
  std::string line = run.name + ": generation ";
  try {
    // The files belong to a child that may be replacing them at this moment. A failed read must
    // not end the whole command, so it becomes a question mark in the line and the next tick tries
    // again.
    const RunProgress progress = ReadRunProgress(experiment, run);
    line +=
        std::to_string(progress.completed) + " of " + std::to_string(experiment.file.generations);
    // With no rows yet there is no food to show, and back() on an empty list would be undefined;
    // the line then ends after the generation.
    if (!progress.rows.empty()) {
      line += ", best food " + std::to_string(progress.rows.back().max_food) + ", mean food " +
              std::to_string(progress.rows.back().mean_food);
    }
  } catch (const std::exception&) {
    line += "? (its files are being replaced)";
  }
  return line;
}

// The last lines a child wrote on its standard error, on one line.
std::string Message(const std::string& errors) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < errors.size()) {
    // Without a final newline find returns npos, and the minimum turns that into the text's
    // length, so the last line is kept. pos then lands past the end and the loop stops.
    const std::size_t nl = std::min(errors.find('\n', pos), errors.size());
    std::string line = errors.substr(pos, nl - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
    pos = nl + 1;
  }
  if (lines.empty()) return "no message";
  std::string message;
  // Starts at the third line from the end: with 5 lines i runs from 2 to 4, with 2 lines from 0.
  // The lines are joined as "a / b / c".
  for (std::size_t i = lines.size() > 3 ? lines.size() - 3 : 0; i < lines.size(); ++i)
    message += (message.empty() ? "" : " / ") + lines[i];
  return message;
}

// On a terminal, one line per running run, drawn again in place; elsewhere only the
// lines of runs that start and end.
class Display {
 public:
  explicit Display(const Experiment& experiment)
      : experiment_(experiment), terminal_(::isatty(STDOUT_FILENO) == 1) {}
  // Clears the block of running runs first, so the text takes its place and stays above the block
  // that the next Running call draws.
  void Line(const std::string& text) {
    Clear();
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
  }
  void Running(const std::vector<const ExperimentRun*>& runs) {
    if (!terminal_) return;
    Clear();
    for (const ExperimentRun* run : runs) {
      std::printf("  %s\033[K\n", ProgressLine(experiment_, *run).c_str());
    }
    // Clear moves up by this number, so it must equal the lines just printed. A progress line that
    // wraps on a narrow terminal takes more rows than are counted.
    drawn_ = static_cast<int>(runs.size());
    std::fflush(stdout);
  }

 private:
  void Clear() {
    // Moves the cursor up over the drawn lines and erases from there to the end of the screen. The
    // test for zero matters, since terminals take a move by 0 as a move by 1 and would wipe a line
    // that is to stay.
    if (drawn_ > 0) std::printf("\033[%dA\033[J", drawn_);
    drawn_ = 0;
  }
  // A reference, so the experiment has to outlive the display.
  const Experiment& experiment_;
  const bool terminal_;
  int drawn_ = 0;
};

// Works out which runs are unfinished, has the pool carry them on in child processes and reports
// on them. Generations are computed in the children; this process starts them, waits and prints.
class ExperimentRunCommand final : public Command {
 public:
  using Command::Command;
  void Declare(CLI::App& command) override;
  int Run(RunContext& context, const CommonOptions& common) override;

 private:
  struct {
    std::optional<std::string> dir;
    std::optional<long> jobs;
    std::optional<long> threads;
  } values_;
};

void ExperimentRunCommand::Declare(CLI::App& command) {
  AddText(command, "DIR", values_.dir, "", "the experiment folder");
  AddWholeNumber(command, "--jobs", values_.jobs, 1, 4096,
                 "runs at a time, each a child process (default: one per core, at most one per "
                 "run)");
  AddWholeNumber(command, "--threads", values_.threads, 1, 4096,
                 "worker threads of each run (default: the free cores shared out among the "
                 "free slots)");
}

int ExperimentRunCommand::Run(RunContext&, const CommonOptions&) {
  if (!values_.dir) throw UsageError("the experiment folder is required");
  // from the start, so that a Ctrl-C at any moment ends with the stop's message
  InstallStopSignals();
  const std::optional<long>& jobs = values_.jobs;
  const std::optional<long>& threads = values_.threads;
  // The children get this folder as an argument, so it is made absolute and does not hang on a
  // working directory.
  const std::string folder = std::filesystem::absolute(*values_.dir).lexically_normal().string();
  const Experiment experiment = OpenExperiment(folder);

  // Points into experiment.runs, which is const and stays in scope until the pool is done; the
  // pointers would dangle if that vector were changed.
  std::vector<const ExperimentRun*> todo;
  for (const ExperimentRun& run : experiment.runs) {
    if (CompletedGenerations(experiment.PopulationFile(run)) < experiment.file.generations)
      todo.push_back(&run);
  }
  const std::size_t finished = experiment.runs.size() - todo.size();
  PoolSettings settings;
  settings.cores = AvailableCores();
  // Without --jobs it is one job per core but no more than there are runs: 8 cores and 3
  // unfinished runs give 3. With nothing to do the inner maximum keeps it at 1 and not 0. A given
  // --jobs is used as it is, even above the number of cores.
  settings.jobs =
      jobs ? static_cast<int>(*jobs)
           : std::min(settings.cores, static_cast<int>(std::max<std::size_t>(todo.size(), 1)));
  // Zero stands for no --threads given and leaves the share of each run to the pool, which hands
  // the chosen number to the command builder below.
  settings.threads = threads ? static_cast<int>(*threads) : 0;
  std::printf("Experiment \"%s\": %zu runs, %zu already at generation %d; %d at a time.\n",
              experiment.file.name.c_str(), experiment.runs.size(), finished,
              experiment.file.generations, settings.jobs);
  std::fflush(stdout);

  const std::string program = OwnExecutable();
  // Builds a child's argument list, the program's own path first. The run is named by its index,
  // which the task command looks up in the same folder.
  auto command = [&](const ExperimentRun& run, int t) {
    return std::vector<std::string>{
        program,     "experiment",     "task", folder, std::to_string(run.index),
        "--threads", std::to_string(t)};
  };
  Display display(experiment);
  std::vector<std::string> failures;
  PoolReport report;
  report.started = [&](const ExperimentRun& run, int t) {
    display.Line("started " + run.name + " (" + std::to_string(t) + " threads)");
  };
  // Success is tested first, so a run that still finished after a stop signal counts as done. Any
  // other code after the signal is put down to the stop and is not listed as a failure.
  report.ended = [&](const ExperimentRun& run, int code, const std::string& errors) {
    if (code == 0) {
      display.Line("done " + ProgressLine(experiment, run));
    } else if (stop_signal) {
      display.Line("stopped " + ProgressLine(experiment, run));
    } else {
      // Kept for the end as well, where failures are repeated on stderr, because the line shown
      // now may scroll away among the others.
      failures.push_back(run.name + " failed (exit code " + std::to_string(code) +
                         "): " + Message(errors));
      display.Line(failures.back());
    }
  };
  report.tick = [&](const std::vector<const ExperimentRun*>& running) { display.Running(running); };
  // Comes before the pool, so that a child is not started on a population that another task still
  // holds. The stop signal is passed along so that this wait can be broken off too.
  WaitForRunsInUse(
      experiment, todo, kRunLockWaitMs,
      [&](const ExperimentRun& run) {
        display.Line(run.name +
                     ": its population is in use, perhaps by a task that is still "
                     "ending; waiting up to " +
                     std::to_string(kRunLockWaitMs / 1000) + " s");
      },
      stop_signal);
  const PoolOutcome outcome = RunPool(todo, command, settings, report, stop_signal);

  // Counts the runs that were complete beforehand with those the pool finished: 4 earlier and 3
  // now are printed as 7.
  std::printf("%zu of %zu runs at generation %d", finished + static_cast<std::size_t>(outcome.done),
              experiment.runs.size(), experiment.file.generations);
  if (outcome.failed > 0) std::printf(", %d failed", outcome.failed);
  std::printf("%s\n", outcome.stopped ? "; stopped (run it again to go on)" : ".");
  for (const std::string& failure : failures) std::fprintf(stderr, "%s\n", failure.c_str());
  // A stop outranks failures: when both happened the code is 130, though the failures have been
  // printed.
  if (outcome.stopped) return 130;
  return outcome.failed > 0 ? 1 : 0;
}

}  // namespace

std::unique_ptr<Command> MakeExperimentRunCommand() {
  return std::make_unique<ExperimentRunCommand>(CommandInfo{
      "experiment run", "DIR [--jobs N] [--threads T]",
      "carry every unfinished run on to the last generation, N child processes at a time"});
}

}  // namespace ravlox::cli
