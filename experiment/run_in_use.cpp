#include "experiment/run_in_use.h"

#include <poll.h>

#include <string>

#include "app/population_lock.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace ravlox {

namespace {

constexpr int kPollMs = 100;

}  // namespace

bool RunInUse(const Experiment& experiment, const ExperimentRun& run) {
  std::string name;
  try {
    LockNamedPopulation(experiment.PopulationFile(run), LockMode::kShared, name);
  } catch (const PopulationInUse&) {
    return true;
  } catch (const std::exception&) {
    return false;  // a population that cannot be read is the task's to report
  }
  return false;
}

void WaitForRunsInUse(const Experiment& experiment, const std::vector<const ExperimentRun*>& runs,
                      int limit_ms, const std::function<void(const ExperimentRun&)>& waiting,
                      const volatile std::sig_atomic_t& stop) {
  std::vector<const ExperimentRun*> held;
  for (const ExperimentRun* run : runs) {
    if (RunInUse(experiment, *run)) {
      held.push_back(run);
      waiting(*run);
    }
  }
  const std::int64_t end = TickCountMs() + limit_ms;
  while (!held.empty() && !stop && TickCountMs() < end) {
    // a signal ends the wait early (EINTR), so that a stop is seen at once
    ::poll(nullptr, 0, kPollMs);
    std::erase_if(held, [&](const ExperimentRun* run) { return !RunInUse(experiment, *run); });
  }
}

}  // namespace ravlox
