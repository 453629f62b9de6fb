#pragma once
// The Slurm task that last took each run of an experiment, and its state.

#include <map>
#include <string>

namespace ravlox {

struct RunTask {
  long job = 0;
  int run = 0;        // the array index
  std::string state;  // squeue's or sacct's word, "unknown" where neither knows the task

  std::string Id() const;  // "JOB_RUN"
};

// For each run that a job was submitted for; none where nothing was submitted.
std::map<int, RunTask> LastTasksOfRuns(const std::string& folder);

}  // namespace ravlox
