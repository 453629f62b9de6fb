#pragma once
// Runs of an experiment as a bounded pool of child processes, one run per child.

#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "experiment/experiment_layout.h"

namespace ravlox {

struct PoolSettings {
  int jobs = 0;     // children at a time; 0: one per core, at most one per run
  int threads = 0;  // threads of each child; 0: the free cores shared among the free slots
  int cores = 1;
};

struct PoolReport {
  // a child started with `threads` threads, or ended with its exit code (128 + N for
  // signal N) and what it wrote on its standard error
  std::function<void(const ExperimentRun& run, int threads)> started;
  std::function<void(const ExperimentRun& run, int exit_code, const std::string& errors)> ended;
  // about twice a second, with the runs that are going
  std::function<void(const std::vector<const ExperimentRun*>& running)> tick;
};

struct PoolOutcome {
  int done = 0;
  int failed = 0;
  bool stopped = false;  // `stop` was set: the children were asked to stop
};

// The thread count of a child started when `free_cores` are not taken by running children
// and `slots` more children will run beside it: the free cores shared out, at least one.
int ThreadsForNextChild(int free_cores, int slots);

// Runs `command(run, threads)` for every run of `todo`, settings.jobs at a time. When `stop`
// becomes non-zero, starts no more children, sends SIGTERM to those running and waits for
// them. A child that fails does not stop the others.
PoolOutcome RunPool(
    const std::vector<const ExperimentRun*>& todo,
    const std::function<std::vector<std::string>(const ExperimentRun&, int)>& command,
    const PoolSettings& settings, const PoolReport& report, const volatile std::sig_atomic_t& stop);

}  // namespace ravlox
