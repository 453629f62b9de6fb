#pragma once
// Items 1..count for workers that each work on several at once, handed out in item order or in
// an order given. Once the hand-out is over, a worker left with nothing asks for work and a
// worker holding more than one hands one over, so that the last items are not held back in a
// group while workers idle.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <span>
#include <utility>
#include <vector>

namespace ravlox {

// `Held` is what a worker keeps of an item under way, moved whole from worker to worker.
template <class Held>
class GroupedHandOut {
 public:
  // `order`, when not empty, holds each of the items 1..count once, the first to go out first.
  explicit GroupedHandOut(int count, std::span<const int> order = {})
      : count_(count), order_(order) {}

  // The next item never handed out, or 0 when there is none.
  int Take() {
    // counted before it is drawn, so that a waiting worker never sees all done while an
    // item is on its way to a taker
    ++taken_;
    const int turn = next_.fetch_add(1, std::memory_order_relaxed);
    if (turn <= count_) return order_.empty() ? turn : order_[static_cast<std::size_t>(turn - 1)];
    --taken_;
    return 0;
  }
  // True while a worker waits in Receive; a worker holding more than one then Gives one.
  bool Wanted() const { return waiting_.load(std::memory_order_relaxed) > 0; }
  void Give(Held&& held) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      given_.push_back(std::move(held));
    }
    changed_.notify_one();
  }
  // One item taken is done (also one that ended as it began, failed or was dropped).
  void Finished() {
    if (++finished_ >= taken_.load()) changed_.notify_all();
  }
  // For a worker with nothing, once Take gives 0 or it takes no more: waits for an item given
  // over; false when none will come, as every item taken is done or `stop` is set.
  bool Receive(Held& held, const std::atomic<bool>& stop) {
    std::unique_lock<std::mutex> lock(mutex_);
    ++waiting_;
    for (;;) {
      if (!given_.empty()) {
        held = std::move(given_.back());
        given_.pop_back();
        --waiting_;
        return true;
      }
      if (finished_.load() >= taken_.load() || stop.load()) {
        --waiting_;
        return false;
      }
      // a stop is set without a notice; it is seen within the millisecond
      changed_.wait_for(lock, std::chrono::milliseconds(1));
    }
  }

 private:
  const int count_;
  const std::span<const int> order_;
  std::atomic<int> next_{1};
  std::atomic<int> taken_{0};
  std::atomic<int> finished_{0};
  std::atomic<int> waiting_{0};
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Held> given_;
};

}  // namespace ravlox
