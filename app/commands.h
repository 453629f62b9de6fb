#pragma once
// The menu commands of the main window, shared by every front end. An error that stops a
// command is shown in a message box; none of them raises.

#include <functional>
#include <string>

namespace ravlox {

class MainWindow;
struct AnimatRecordTable;
struct RunContext;

// Start-up before the window opens: the generator seeded from the clock, the settings
// loaded from `options_folder` (created if missing), StopRequested set. Raises on failure.
void StartUp(RunContext& context, const std::string& options_folder);

// New Run: asks for a name and a file, creates the population and its files. True when
// the population was made.
bool NewRunCommand(RunContext& context, MainWindow& window);
// Open: asks for a population file and prepares it for Start. True when Start may run.
bool OpenCommand(RunContext& context, MainWindow& window);

enum class RunOutcome {
  kRefused,          // the population cannot be run (bad alphabet, failed Open, in use);
                     // nothing changed
  kStopped,          // the user stopped the run
  kGenerationsDone,  // the asked number of generations is complete
  kFailed,           // an error ended the run
};

struct RunLimits {
  int generations = -1;  // complete this many generations, then end; -1: run until Stop
  // end once the population stands at this generation (counted after a rotation that a
  // kill interrupted is finished); -1: no such end
  int until_generation = -1;
  // When set, every animat's food and bumps of each evaluated generation go to this scores
  // file beside the statistics row, and a Start repairs it as it repairs the statistics file.
  std::string scores_file;
  // Called after each completed generation (its files are in place) with its number.
  std::function<void(int generation, const AnimatRecordTable& records)> on_generation_done;
  // Called with the wall time of each phase of a generation: "world", "evaluation",
  // "report", "breeding", "rotation".
  std::function<void(const char* phase, double seconds)> on_phase_timed;
  // Worker threads for the lives (while nothing is drawn) and the breeding; 0: one per core,
  // 1: sequential. The files are the same for every count.
  int threads = 0;
};

// Start: the run loop; returns when the run is stopped, done, or an error ends it. Each
// phase of a generation (world, evaluation, breeding) runs by a copy of the stored settings
// taken at its start, so settings applied during a run reach it at its next phase.
RunOutcome StartCommand(RunContext& context, MainWindow& window, const RunLimits& limits = {});

}  // namespace ravlox
