// ravlox-cli experiment submit DIR: the experiment's unfinished runs as one Slurm job
// array, one task per run, each task an `experiment task` of its run.

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/support/command_line.h"
#include "cluster/array_indices.h"
#include "cluster/job_record.h"
#include "cluster/job_script.h"
#include "cluster/run_tasks.h"
#include "cluster/slurm_client.h"
#include "experiment/experiment_layout.h"
#include "experiment/provenance.h"
#include "experiment/run_in_use.h"
#include "platform/files.h"

namespace ravlox::cli {
namespace {

// Runs short of their last generation whose last task is not still queued or running and
// whose population no running task holds.
std::vector<int> RunsToSubmit(const Experiment& experiment) {
  // Looked up once for all runs; a run without an entry was never submitted and is not held back
  // by the test on the task's state.
  const std::map<int, RunTask> tasks = LastTasksOfRuns(experiment.folder);
  std::vector<int> runs;
  for (const ExperimentRun& run : experiment.runs) {
    if (CompletedGenerations(experiment.PopulationFile(run)) >= experiment.file.generations)
      continue;
    const auto task = tasks.find(run.index);
    // Submitting a run whose task is still queued or running would put two tasks on one
    // population.
    if (task != tasks.end() && IsActiveState(task->second.state)) continue;
    // Covers what the job records cannot tell, such as a run being worked on by experiment run on
    // this machine.
    if (RunInUse(experiment, run)) continue;
    runs.push_back(run.index);
  }
  return runs;
}

std::string ThisProgram() {
  // Linux's link to the running executable. It gives a full path, so the job script does not
  // depend on PATH or on the folder the command was called from; the call throws when the link
  // cannot be read.
  return std::filesystem::read_symlink("/proc/self/exe").string();
}

// Submits in a fixed order: check the options, choose the runs, write the script, call sbatch,
// then record the job. Nothing is written until the options have passed and there is a run to
// submit.
class ExperimentSubmitCommand final : public Command {
 public:
  using Command::Command;
  void Declare(CLI::App& command) override;
  int Run(RunContext& context, const CommonOptions& common) override;

 private:
  struct {
    std::optional<std::string> dir;
    std::optional<std::string> partition;
    std::optional<std::string> time;
    std::optional<long> cpus_per_task;
    std::optional<long> max_running;
    bool dry_run = false;
  } values_;
};

void ExperimentSubmitCommand::Declare(CLI::App& command) {
  AddText(command, "DIR", values_.dir, "", "the experiment folder");
  AddText(command, "--partition", values_.partition, "P",
          "the Slurm partition to run in (default: the cluster's)");
  AddText(command, "--time", values_.time, "T",
          "each task's time limit, as sbatch takes it (default: the partition's)");
  AddWholeNumber(command, "--cpus-per-task", values_.cpus_per_task, 1, 4096,
                 "the CPUs of each task, also its worker threads (default: 1)");
  AddWholeNumber(command, "--max-running", values_.max_running, 1, 100000,
                 "tasks running at once, the array's %K throttle (default: no limit)");
  command.add_flag("--dry-run", values_.dry_run,
                   "write the job script, print it and the sbatch command, submit nothing");
}

int ExperimentSubmitCommand::Run(RunContext&, const CommonOptions&) {
  if (!values_.dir) throw UsageError("the experiment folder is required");
  const std::string& dir = *values_.dir;
  const bool dry_run = values_.dry_run;
  // Options that were not given keep the defaults of JobArrayOptions. The narrowing to int is
  // harmless because Declare limits both numbers to at most 100000.
  JobArrayOptions options;
  if (values_.partition) options.partition = *values_.partition;
  if (values_.time) options.time = *values_.time;
  if (values_.cpus_per_task) options.cpus_per_task = static_cast<int>(*values_.cpus_per_task);
  if (values_.max_running) options.max_running = static_cast<int>(*values_.max_running);
  try {
    // An empty text is treated like an option left out, so it skips the check. Errors of the
    // checks turn into usage errors, before the experiment is even opened.
    if (!options.partition.empty()) CheckPartitionName(options.partition);
    if (!options.time.empty()) CheckTimeLimit(options.time);
  } catch (const std::invalid_argument& e) {
    throw UsageError(e.what());
  }

  const Experiment experiment =
      OpenExperiment(std::filesystem::absolute(dir).lexically_normal().string());
  JobArray array;
  array.name = experiment.file.name;
  // Cuts the slash that closes experiment.folder, so "/work/exp/" becomes "/work/exp". The Slurm
  // functions below get this form, while the provenance call gets the one with the slash.
  array.folder = experiment.folder.substr(0, experiment.folder.size() - 1);
  array.program = ThisProgram();
  array.runs = RunsToSubmit(experiment);
  array.options = options;
  // An array without tasks cannot be submitted. This is no error, so that submit can be repeated
  // until the experiment is complete.
  if (array.runs.empty()) {
    std::printf("Every run of %s is done, queued or running: nothing to submit.\n", dir.c_str());
    return 0;
  }

  const std::string slurm_folder = SlurmFolder(array.folder);
  const std::string script = JobScript(array);
  // Written before the dry run branches off and before sbatch is called, since the submit command
  // is built from the folder alone and needs the script in place.
  WriteFileAtomically(JoinPath(slurm_folder, kJobScriptName), script);
  if (dry_run) {
    // Prints the same command that a real submission would use, quoted for a shell, so it can be
    // pasted and run by hand.
    std::printf("%s\n%s\n", script.c_str(), ShellCommandLine(SubmitCommand(array.folder)).c_str());
    return 0;
  }
  long job = 0;
  try {
    // Only a missing sbatch is handled here, with advice on running locally; other errors of the
    // submission go up to the caller. In either case no job record is written.
    job = SubmitJobScript(array.folder);
  } catch (const ProgramMissing&) {
    std::fprintf(stderr,
                 "sbatch not found: submitting needs Slurm's commands on PATH (on this machine "
                 "\"ravlox-cli experiment run %s\" runs the experiment); nothing submitted.\n",
                 dir.c_str());
    return 1;
  }
  // From here on the job exists in Slurm and is not taken back. A failure to record it therefore
  // prints the job number, so the user can still find or cancel it, and returns 1.
  try {
    AppendJobRecord(array.folder, {job, array.runs});
  } catch (const FileError& e) {
    std::fprintf(stderr, "Submitted job %ld, but it could not be recorded: %s\n", job, e.what());
    return 1;
  }
  // Comes after the job record, which ties the job to its runs. If only this entry fails, the
  // record is already in place and the job goes on.
  try {
    AppendProvenance(experiment.folder, {"submit", FormatArrayIndices(array.runs), "", "",
                                         std::to_string(options.cpus_per_task)});
  } catch (const FileError& e) {
    std::fprintf(stderr, "Submitted job %ld, but %s\n", job, e.what());
    return 1;
  }
  // The run list is in array notation, and the total beside it counts all runs of the experiment,
  // including those left out of this job.
  std::printf("Submitted job %ld: runs %s of %zu, output in %s/\n", job,
              FormatArrayIndices(array.runs).c_str(), experiment.runs.size(), slurm_folder.c_str());
  return 0;
}

}  // namespace

std::unique_ptr<Command> MakeExperimentSubmitCommand() {
  return std::make_unique<ExperimentSubmitCommand>(CommandInfo{
      "experiment submit",
      "DIR [--partition P] [--time T] [--cpus-per-task C] [--max-running K] [--dry-run]",
      "submit the unfinished runs to Slurm as one job array, one task per run"});
}

}  // namespace ravlox::cli
