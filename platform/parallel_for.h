#pragma once
// Items 1..count worked on by worker threads, their results consumed on the calling thread in
// item order. The first failure by item number wins: no later item is handed out, and none
// after it is consumed. Where the caller asks, each worker holds a group of items and advances
// them together, round by round.

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <span>
#include <utility>
#include <vector>

#include "platform/grouped_hand_out.h"

namespace ravlox {

// The cores this process may run on: its affinity, which a Slurm task or taskset narrows.
int AvailableCores();
// Worker threads for a job: `requested` when above 0, else one per available core.
int WorkerThreads(int requested);

// What the calling thread does while the workers work; each may be left empty.
struct ParallelForCalls {
  // item i is done, and so is every item before it; called in item order
  std::function<void(int)> consume;
  // about every millisecond while the caller waits; false stops the job at once
  std::function<bool()> poll;
  // an item handed out but never consumed (it failed, was cut short or came after a
  // failure); called in item order once the workers have ended
  std::function<void(int)> discard;
};

struct [[nodiscard]] ParallelForEnd {
  int consumed = 0;            // items 1..consumed were consumed
  bool stopped = false;        // poll stopped the job
  std::exception_ptr failure;  // the first failure by item number, if any
};

// What the workers of one job and its calling thread share.
class ParallelJob {
 public:
  explicit ParallelJob(int count);

  const std::atomic<bool>& Stopped() const { return stop_; }
  // True while item i is still to be worked on: no stop, and no failure before it.
  bool Wanted(int item) const {
    return !stop_.load(std::memory_order_relaxed) &&
           item < first_failure_.load(std::memory_order_relaxed);
  }
  // Item i has gone to a worker (each item to one only).
  void Handed(int item) { handed_[static_cast<std::size_t>(item)] = 1; }
  void Done(int item);
  void Failed(int item, std::exception_ptr error);

  // Runs `work` on `threads` threads and consumes the items in order as they are done, until
  // every item that can be is consumed or poll stops the job; returns once they have ended.
  // What consume or poll raises stops the job and is raised here.
  ParallelForEnd Run(int threads, const std::function<void()>& work, const ParallelForCalls& calls);

 private:
  // Counts each item into `consumed` as it goes to consume.
  void ConsumeInOrder(const ParallelForCalls& calls, int& consumed);

  const int count_;
  std::vector<char> handed_;  // entry i written by the one worker that took item i
  std::atomic<bool> stop_{false};
  std::atomic<int> first_failure_;  // count_ + 1 while none
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<char> done_;
  std::exception_ptr failure_;
};

// A worker's scratch space for ParallelFor when it needs none.
struct NoWorkerState {};

// Calls work(state, i) for items 1..count on up to `threads` workers; each worker makes one
// `State` for all the items it works on. An item fails by raising.
template <class State = NoWorkerState, class Work>
ParallelForEnd ParallelFor(int count, int threads, Work&& work,
                           const ParallelForCalls& calls = {}) {
  ParallelJob job(count);
  std::atomic<int> next{1};
  const auto worker = [&] {
    State state{};
    for (int i = next++; i <= count && job.Wanted(i); i = next++) {
      job.Handed(i);
      try {
        work(state, i);
        job.Done(i);
      } catch (...) {
        job.Failed(i, std::current_exception());
      }
    }
  };
  return job.Run(std::min(threads, count), worker, calls);
}

// Items in groups: each worker holds up to `group` (at most kMaxGroup) items at once and
// advances them together. begin(held, i) starts item i in an empty `Held` and returns false
// when it has ended as it began; advance(held, items, n) takes the n items held one round
// further; ended(held, i) says whether item i is done. Once every item is handed out, an
// idle worker is given an item held by another, moved whole with its `Held`. begin and
// advance fail an item by raising (advance: the lowest of the items it held). The items are
// begun in `order` when it is given (each of 1..count once), else in item order; they are
// consumed in item order either way.
// (The size rule of app/, genetics/ and experiment/ reaches this header through their
// files; the scheduler below them is not under it.)
template <int kMaxGroup, class Held, class Begin, class Advance, class Ended>
// NOLINTNEXTLINE(readability-function-size)
ParallelForEnd GroupedParallelFor(int count, int threads, int group, Begin&& begin,
                                  Advance&& advance, Ended&& ended,
                                  const ParallelForCalls& calls = {},
                                  std::span<const int> order = {}) {
  struct Slot {
    int item = 0;  // 0: the slot is free
    Held held;
  };
  ParallelJob job(count);
  GroupedHandOut<Slot> hand_out(count, order);
  const auto worker = [&] {
    std::array<Slot, static_cast<std::size_t>(kMaxGroup)> slots;
    int holding = 0;
    bool taking = true;
    const auto drop = [&](Slot& slot) {
      slot.item = 0;
      --holding;
      hand_out.Finished();
    };
    while (!job.Stopped()) {
      for (int g = 0; g < group && taking && !job.Stopped(); ++g) {
        Slot& slot = slots[static_cast<std::size_t>(g)];
        while (slot.item == 0 && taking && !job.Stopped()) {
          const int i = hand_out.Take();
          if (i == 0 || !job.Wanted(i)) {
            if (i != 0) hand_out.Finished();
            taking = false;
            break;
          }
          job.Handed(i);
          bool goes_on = false;
          try {
            goes_on = begin(slot.held, i);
          } catch (...) {
            job.Failed(i, std::current_exception());
          }
          if (goes_on) {
            slot.item = i;
            ++holding;
          } else {
            if (job.Wanted(i)) job.Done(i);
            hand_out.Finished();
          }
        }
      }
      if (job.Stopped()) break;
      if (holding == 0) {
        if (!hand_out.Receive(slots[0], job.Stopped())) break;
        holding = 1;
      } else if (holding > 1 && hand_out.Wanted()) {
        for (Slot& slot : slots) {
          if (slot.item == 0) continue;
          hand_out.Give(std::move(slot));
          slot = Slot{};
          --holding;
          break;
        }
      }
      constexpr auto kGroup = static_cast<std::size_t>(kMaxGroup);
      Held* held[kGroup];
      int items[kGroup];
      Slot* advanced[kGroup];
      int n = 0;
      for (Slot& slot : slots) {
        if (slot.item == 0) continue;
        held[n] = &slot.held;
        items[n] = slot.item;
        advanced[n++] = &slot;
      }
      try {
        advance(held, items, n);
      } catch (...) {
        job.Failed(*std::min_element(items, items + n), std::current_exception());
      }
      if (job.Stopped()) break;
      for (int k = 0; k < n; ++k) {
        Slot& slot = *advanced[k];
        if (!job.Wanted(slot.item)) {
          drop(slot);
        } else if (ended(slot.held, slot.item)) {
          job.Done(slot.item);
          drop(slot);
        }
      }
    }
  };
  return job.Run(std::min(threads, count), worker, calls);
}

}  // namespace ravlox
