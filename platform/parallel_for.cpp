/*
 * Runs a job's work on threads while the calling thread consumes finished items in order. Workers
 * report through Done and Failed, which change the shared state under one mutex and wake the
 * caller. Run then stops and joins the workers before it discards leftovers and passes on errors.
 */
#include "platform/parallel_for.h"

#include <sched.h>

#include <chrono>
#include <thread>

namespace ravlox {

int AvailableCores() {
  cpu_set_t set;
  if (::sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? static_cast<int>(cores) : 1;
}

int WorkerThreads(int requested) {
  return requested > 0 ? requested : AvailableCores();
}

ParallelJob::ParallelJob(int count)
    : count_(count),
      handed_(static_cast<std::size_t>(count) + 1),
      first_failure_(count + 1),
      done_(static_cast<std::size_t>(count) + 1) {}

void ParallelJob::Done(int item) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    done_[static_cast<std::size_t>(item)] = 1;
  }
  changed_.notify_one();
}

void ParallelJob::Failed(int item, std::exception_ptr error) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Only a lower item replaces the recorded failure: if 7 fails and then 4, 4 is kept, whatever
    // order the threads finish in.
    if (item >= first_failure_.load()) return;
    first_failure_ = item;
    failure_ = std::move(error);
  }
  changed_.notify_one();
}

void ParallelJob::ConsumeInOrder(const ParallelForCalls& calls, int& consumed) {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    // With count 5 and a failure at 4, items 1 to 3 are consumed; without a failure first_failure_
    // is 6 and the loop can reach 5.
    while (consumed + 1 < first_failure_ && done_[static_cast<std::size_t>(consumed) + 1]) {
      ++consumed;
      if (!calls.consume) continue;
      lock.unlock();
      calls.consume(consumed);
      lock.lock();
    }
    if (consumed + 1 >= first_failure_) return;
    if (!calls.poll) {
      changed_.wait(lock);
      continue;
    }
    lock.unlock();
    if (!calls.poll()) {
      stop_ = true;
      return;
    }
    lock.lock();
    // Checked again under the lock, as the item may have been done during poll and its notice
    // missed.
    if (!done_[static_cast<std::size_t>(consumed) + 1])
      changed_.wait_for(lock, std::chrono::milliseconds(1));
  }
}

ParallelForEnd ParallelJob::Run(int threads, const std::function<void()>& work,
                                const ParallelForCalls& calls) {
  std::vector<std::thread> workers;
  workers.reserve(static_cast<std::size_t>(std::max(threads, 0)));
  ParallelForEnd end;
  std::exception_ptr caller_error;
  try {
    for (int t = 0; t < threads; ++t) workers.emplace_back(work);
    ConsumeInOrder(calls, end.consumed);
  } catch (...) {
    caller_error = std::current_exception();
  }
  // Read before stop_ is set for every ending, so that it tells of a stop by poll alone.
  end.stopped = stop_;
  // what the workers still hold is dropped
  stop_ = true;
  // After the joins no worker writes handed_ any more, so it is read below without a lock.
  for (std::thread& w : workers) w.join();
  if (calls.discard) {
    for (int i = end.consumed + 1; i <= count_; ++i) {
      if (handed_[static_cast<std::size_t>(i)]) calls.discard(i);
    }
  }
  if (caller_error) std::rethrow_exception(caller_error);
  end.failure = failure_;
  return end;
}

}  // namespace ravlox
