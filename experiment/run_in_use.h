#pragma once
// Whether a run's population is held by another command, and a bounded wait for runs whose
// holder is ending (a killed task keeps its lock until its last write returns).

#include <csignal>
#include <functional>
#include <vector>

#include "experiment/experiment_layout.h"

namespace ravlox {

// How long `experiment run` waits for a run's lock before it reports the run in use.
constexpr int kRunLockWaitMs = 30000;

// Whether another command holds the run's population now: a task running, whether a
// scheduler lists it or not, or a command on this machine.
bool RunInUse(const Experiment& experiment, const ExperimentRun& run);

// Waits until no run of `runs` is in use, at most `limit_ms`, calling `waiting(run)` once
// for each run found in use; ends at once when `stop` becomes non-zero.
void WaitForRunsInUse(const Experiment& experiment, const std::vector<const ExperimentRun*>& runs,
                      int limit_ms, const std::function<void(const ExperimentRun&)>& waiting,
                      const volatile std::sig_atomic_t& stop);

}  // namespace ravlox
