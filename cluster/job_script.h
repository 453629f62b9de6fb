#pragma once
// The sbatch job script of an experiment: one array task per run, each running
// `ravlox-cli experiment task DIR INDEX` with the task's CPUs as threads.

#include <string>
#include <string_view>
#include <vector>

namespace ravlox {

struct JobArrayOptions {
  std::string partition;  // empty: the cluster's default partition
  std::string time;       // empty: the partition's default time limit
  int cpus_per_task = 1;
  int max_running = 0;  // tasks running at once; 0: no throttle
};

struct JobArray {
  std::string name;       // the experiment's Name
  std::string folder;     // absolute path of the experiment folder
  std::string program;    // absolute path of ravlox-cli on the nodes
  std::vector<int> runs;  // ascending run numbers, the array indices
  JobArrayOptions options;
};

// Where the script is written and the tasks' output goes, inside the experiment folder.
inline constexpr const char* kSlurmFolder = "slurm";
inline constexpr const char* kJobScriptName = "experiment.sbatch";

std::string JobScript(const JobArray& array);
// The folder "slurm" of the experiment folder, made where missing; raises FileError when it
// is a symbolic link, which would put the script and the tasks' output elsewhere.
std::string SlurmFolder(const std::string& folder);
// The sbatch command line that submits the script written in `folder`.
std::vector<std::string> SubmitCommand(const std::string& folder);
// A command line as a POSIX shell reads it back.
std::string ShellCommandLine(const std::vector<std::string>& words);
std::string ShellQuote(std::string_view word);

// Raise std::invalid_argument with a message when sbatch could not take the value.
void CheckPartitionName(std::string_view partition);
void CheckTimeLimit(std::string_view time);

}  // namespace ravlox
