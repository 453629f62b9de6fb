// ravlox-cli experiment submit DIR: the experiment's unfinished runs as one Slurm job
// array, one task per run, each task an `experiment task` of its run.

#include <cstdio>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cluster/array_indices.h"
#include "cluster/job_record.h"
#include "cluster/job_script.h"
#include "cluster/run_tasks.h"
#include "cluster/slurm_client.h"
#include "experiment/experiment_layout.h"
#include "platform/files.h"

namespace ravlox::cli {
namespace {

// Runs short of their last generation whose last task is not still queued or running.
std::vector<int> RunsToSubmit(const Experiment& experiment) {
  const std::map<int, RunTask> tasks = LastTasksOfRuns(experiment.folder);
  std::vector<int> runs;
  for (const ExperimentRun& run : experiment.runs) {
    if (CompletedGenerations(experiment.PopulationFile(run)) >= experiment.file.generations)
      continue;
    const auto task = tasks.find(run.index);
    if (task != tasks.end() && IsActiveState(task->second.state)) continue;
    runs.push_back(run.index);
  }
  return runs;
}

std::string ThisProgram() {
  return std::filesystem::read_symlink("/proc/self/exe").string();
}

int ExperimentSubmitCommand(Arguments& args, const CommonOptions&) {
  JobArrayOptions options;
  if (auto partition = args.TakeValue("--partition")) options.partition = *partition;
  if (auto time = args.TakeValue("--time")) options.time = *time;
  if (auto cpus = args.TakeInt("--cpus-per-task", 1, 4096))
    options.cpus_per_task = static_cast<int>(*cpus);
  if (auto most = args.TakeInt("--max-running", 1, 100000))
    options.max_running = static_cast<int>(*most);
  const bool dry_run = args.TakeFlag("--dry-run");
  const auto dir = args.TakePositional();
  args.ExpectNoMore();
  if (!dir) throw UsageError("the experiment folder is required");
  try {
    if (!options.partition.empty()) CheckPartitionName(options.partition);
    if (!options.time.empty()) CheckTimeLimit(options.time);
  } catch (const std::invalid_argument& e) {
    throw UsageError(e.what());
  }

  const Experiment experiment =
      OpenExperiment(std::filesystem::absolute(*dir).lexically_normal().string());
  JobArray array;
  array.name = experiment.file.name;
  array.folder = experiment.folder.substr(0, experiment.folder.size() - 1);
  array.program = ThisProgram();
  array.runs = RunsToSubmit(experiment);
  array.options = options;
  if (array.runs.empty()) {
    std::printf("Every run of %s is done, queued or running: nothing to submit.\n", dir->c_str());
    return 0;
  }

  const std::string slurm_folder = SlurmFolder(array.folder);
  const std::string script = JobScript(array);
  WriteFileAtomically(JoinPath(slurm_folder, kJobScriptName), script);
  if (dry_run) {
    std::printf("%s\n%s\n", script.c_str(), ShellCommandLine(SubmitCommand(array.folder)).c_str());
    return 0;
  }
  long job = 0;
  try {
    job = SubmitJobScript(array.folder);
  } catch (const ProgramMissing&) {
    std::fprintf(stderr,
                 "sbatch not found: submitting needs Slurm's commands on PATH (on this machine "
                 "\"ravlox-cli experiment run %s\" runs the experiment); nothing submitted.\n",
                 dir->c_str());
    return 1;
  }
  try {
    AppendJobRecord(array.folder, {job, array.runs});
  } catch (const FileError& e) {
    std::fprintf(stderr, "Submitted job %ld, but it could not be recorded: %s\n", job, e.what());
    return 1;
  }
  std::printf("Submitted job %ld: runs %s of %zu, output in %s/\n", job,
              FormatArrayIndices(array.runs).c_str(), experiment.runs.size(), slurm_folder.c_str());
  return 0;
}

const CommandRegistration registration(
    "experiment submit",
    "DIR [--partition P] [--time T] [--cpus-per-task C] [--max-running K] [--dry-run]",
    ExperimentSubmitCommand);

}  // namespace
}  // namespace ravlox::cli
