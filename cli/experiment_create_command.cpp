// ravlox-cli experiment create FILE.ini DIR: one folder per run, each with its settings
// file and a population made by New Run with the run's seed.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/commands.h"
#include "cli/command.h"
#include "cli/support/command_line.h"
#include "cli/support/console_window.h"
#include "experiment/experiment_creation.h"
#include "experiment/provenance.h"
#include "platform/files.h"
#include "platform/random.h"

namespace ravlox::cli {
namespace {

// New Run's log would be 240 lines per run; its messages still go to stderr.
class QuietWindow : public ConsoleWindow {
 public:
  // Drops the memo lines; ShowMessage is inherited unchanged and keeps writing to stderr.
  void Memo2Append(std::string_view) override {}
};

// Both values are positionals, filled in the order Declare adds them: the experiment file first,
// then the folder.
class ExperimentCreateCommand final : public Command {
 public:
  using Command::Command;
  void Declare(CLI::App& command) override;
  int Run(RunContext& context, const CommonOptions& common) override;

 private:
  struct {
    std::optional<std::string> file;
    std::optional<std::string> dir;
  } values_;
};

void ExperimentCreateCommand::Declare(CLI::App& command) {
  AddText(command, "FILE.ini", values_.file, "", "the experiment file");
  AddText(command, "DIR", values_.dir, "", "the folder to lay the experiment's runs out in");
}

int ExperimentCreateCommand::Run(RunContext& context, const CommonOptions&) {
  if (!values_.file || !values_.dir) {
    throw UsageError("the experiment file and the folder are required");
  }
  const std::string& dir = *values_.dir;
  Experiment experiment;
  experiment.file = ReadExperimentFile(*values_.file);
  // The file's raw text is kept beside the parsed form, since the folder checks and the start and
  // finish steps work on the text.
  const std::string text = ReadWholeFile(*values_.file);
  // Made absolute and given a closing slash, so "exp" under /work becomes "/work/exp/".
  experiment.folder = std::filesystem::absolute(dir).lexically_normal().string() + "/";
  experiment.runs = PlanRuns(experiment.file);
  // a folder of another's is refused before the lock leaves a file in it
  CheckExperimentFolder(experiment.folder, text);
  const FileLock lock = LockExperimentFolder(experiment.folder);
  // Checked again under the lock, because another create may have filled the folder between the
  // first check and the moment the lock was taken. An identical experiment counts as success and
  // is left untouched.
  if (CheckExperimentFolder(experiment.folder, text) == FolderState::kSameAlready) {
    std::printf("%s already holds this experiment; nothing changed.\n", dir.c_str());
    return 0;
  }
  StartExperimentFolder(experiment.folder, text);
  // Runs are created one after another, since they share the context and its random generator.
  for (const ExperimentRun& run : experiment.runs) {
    PrepareRunFolder(context.Settings.WorldOptions, experiment, run);
    // Seeding anew for each run makes its population depend on its own seed and not on how many
    // numbers the runs before it drew. It has to come right before New Run, with no other draws in
    // between.
    SeedRandom(context.RunRandom, run.seed);
    QuietWindow window;
    // New Run takes its input from the window, so the run's name and the population file's path
    // are set as answers before the call.
    window.input_answer = run.name;
    window.dialog_answer = experiment.PopulationFile(run);
    if (!NewRunCommand(context, window)) {
      std::fprintf(stderr, "Run %s could not be created; the experiment is incomplete.\n",
                   run.name.c_str());
      // Leaves early, so the finishing step and the provenance entry are skipped; the runs created
      // so far stay in the folder.
      return 1;
    }
    std::printf("Created run %d of %zu: %s (seed %llu)\n", run.index, experiment.runs.size(),
                run.name.c_str(), static_cast<unsigned long long>(run.seed));
    // Shows each run as it is completed even when stdout is a pipe or a file, where output would
    // otherwise be held back in the buffer.
    std::fflush(stdout);
  }
  // Reached only after every planned run was created, which is what sets a finished folder apart
  // from one whose creation broke off.
  FinishExperimentFolder(experiment, text);
  AppendProvenance(experiment.folder, {"create", "", "", "", ""});
  std::printf("Created the experiment \"%s\" in %s: %zu runs of %d generations.\n",
              experiment.file.name.c_str(), dir.c_str(), experiment.runs.size(),
              experiment.file.generations);
  return 0;
}

}  // namespace

std::unique_ptr<Command> MakeExperimentCreateCommand() {
  return std::make_unique<ExperimentCreateCommand>(CommandInfo{
      "experiment create", "FILE.ini DIR",
      "lay out an experiment: one folder per run with its settings file and population"});
}

}  // namespace ravlox::cli
