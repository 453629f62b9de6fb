/*
 * Runs one piece of work at a time on a thread and keeps its exception in failure_, which needs no
 * lock because Wait reads it after the join.
 */
#include "platform/background_task.h"

#include <system_error>
#include <utility>

namespace ravlox {

BackgroundTask::~BackgroundTask() {
  if (thread_.joinable()) thread_.join();
}

void BackgroundTask::Start(std::function<void()> work) {
  Wait();
  auto run = [this, work = std::move(work)] {
    try {
      work();
    } catch (...) {
      failure_ = std::current_exception();
    }
  };
  try {
    // The thread gets a copy of run, which leaves this one whole for the catch below.
    thread_ = std::thread(run);
  } catch (const std::system_error&) {
    run();
  }
}

void BackgroundTask::Wait() {
  if (thread_.joinable()) thread_.join();
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

}  // namespace ravlox
