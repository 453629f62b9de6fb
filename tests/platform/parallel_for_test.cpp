/*
 * Runs ParallelFor and GroupedParallelFor over small jobs and checks which items were begun,
 * consumed and given back. For the table of jobs, RunRow turns a JobRow into one call and collects
 * the results in an Outcome, which the parameterised test compares with what the row's count and
 * first failing item imply. Items are numbered from 1, and the work callbacks count into atomics
 * because several workers may run them at once. The remaining tests cover a stop asked for by the
 * poll, a consumer that throws, the state kept per worker, and the choice of the thread count.
 */
#include "platform/parallel_for.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/row_name.h"

namespace ravlox {
namespace {

using testing::PrintTo;  // rows print as their names

struct JobRow {
  const char* name;
  int count;
  int threads;
  int group;              // 0: one item at a time
  int fail_from;          // items from this one on fail; 0: none
  bool reversed = false;  // groups begun from the last item to the first
};

// A few microseconds to a third of a millisecond, scattered over the items, so that they
// are done out of order.
void Delay(int item) {
  // The delays fall out of item order because 7919 leaves 306 when divided by 331: item 1 sleeps
  // 306 microseconds, item 2 281, item 3 256, and item 13 just 6. As 331 is prime, no two of the
  // at most 200 items of a row share a delay.
  std::this_thread::sleep_for(std::chrono::microseconds((item * 7919) % 331));
}

// Fails the later items too, not just the first, so that a later failure can come up before the
// first one. The message is the item's number, which lets the test tell which failure was
// reported.
void FailFrom(int item, int fail_from) {
  if (fail_from != 0 && item >= fail_from) throw std::runtime_error(std::to_string(item));
}

struct Outcome {
  std::vector<int> consumed;
  std::vector<int> discarded;
  std::vector<std::atomic<int>> worked;  // how often each item was begun
  std::string failure;
  int widest_round = 0;
  ParallelForEnd end;

  // One slot more than the items, since they count from 1 and slot 0 stays unused. The size is
  // fixed here because atomics cannot be moved when a vector grows.
  explicit Outcome(int count) : worked(static_cast<std::size_t>(count) + 1) {}
};

void RunRow(const JobRow& row, Outcome& out) {
  ParallelForCalls calls;
  calls.consume = [&](int i) { out.consumed.push_back(i); };
  calls.discard = [&](int i) { out.discarded.push_back(i); };
  if (row.group == 0) {
    out.end = ParallelFor(
        row.count, row.threads,
        [&](NoWorkerState&, int i) {
          // Counted before the possible throw, so that a failed item still counts as begun and is
          // expected among the discarded.
          ++out.worked[static_cast<std::size_t>(i)];
          Delay(i);
          FailFrom(i, row.fail_from);
        },
        calls);
  } else {
    struct Held {
      int rounds = 0;
    };
    std::mutex widest;
    std::vector<int> order;
    for (int i = row.count; i >= 1 && row.reversed; --i) order.push_back(i);
    out.end = GroupedParallelFor<4, Held>(
        row.count, row.threads, row.group,
        [&](Held& held, int i) {
          ++out.worked[static_cast<std::size_t>(i)];
          FailFrom(i, row.fail_from);
          // Item 7 gets 2 rounds; item 5 gets 0 and returns false.
          held.rounds = i % 5;  // every fifth item ends as it begins
          return held.rounds > 0;
        },
        [&](Held* const held[], const int items[], int n) {
          {
            // Rounds of different workers can overlap, and reading the maximum and storing it must
            // be one step.
            std::lock_guard<std::mutex> lock(widest);
            out.widest_round = std::max(out.widest_round, n);
          }
          for (int k = 0; k < n; ++k) {
            Delay(items[k]);
            --held[k]->rounds;
          }
        },
        [](const Held& held, int) { return held.rounds == 0; }, calls, order);
  }
  if (out.end.failure) {
    try {
      std::rethrow_exception(out.end.failure);
    } catch (const std::runtime_error& e) {
      out.failure = e.what();
    }
  }
}

class ParallelForTest : public ::testing::TestWithParam<JobRow> {};

TEST_P(ParallelForTest, ConsumesInOrderUpToTheFirstFailure) {
  const JobRow& row = GetParam();
  Outcome out(row.count);
  RunRow(row, out);
  // With fail_from 37 the items 1 to 36 must still be consumed, even when a later item failed
  // sooner or, in a reversed row, was begun first.
  const int last = row.fail_from != 0 ? row.fail_from - 1 : row.count;
  std::vector<int> expected;
  for (int i = 1; i <= last; ++i) expected.push_back(i);
  EXPECT_EQ(out.consumed, expected);
  EXPECT_EQ(out.end.consumed, last);
  EXPECT_FALSE(out.end.stopped);
  EXPECT_EQ(out.failure, row.fail_from != 0 ? std::to_string(row.fail_from) : "");
  for (int i = 1; i <= row.count; ++i) {
    const int worked = out.worked[static_cast<std::size_t>(i)];
    EXPECT_LE(worked, 1) << "item " << i;
    if (i <= last) {
      EXPECT_EQ(worked, 1) << "item " << i;
    }
  }
  // exactly the items begun and not consumed are given back, in order
  std::vector<int> begun_after;
  for (int i = last + 1; i <= row.count; ++i) {
    if (out.worked[static_cast<std::size_t>(i)] != 0) begun_after.push_back(i);
  }
  EXPECT_EQ(out.discarded, begun_after);
  if (row.fail_from != 0) {
    EXPECT_EQ(out.discarded.front(), row.fail_from);
  }
  // Rows with group 0 record no round, so for them this compares 0 with 0.
  EXPECT_LE(out.widest_round, row.group);
}

INSTANTIATE_TEST_SUITE_P(
    Jobs, ParallelForTest,
    ::testing::Values(
        JobRow{"NoItems", 0, 4, 0, 0}, JobRow{"NoItemsInGroups", 0, 4, 3, 0},
        JobRow{"FewerItemsThanThreads", 3, 8, 0, 0}, JobRow{"OneThread", 40, 1, 0, 0},
        JobRow{"ManyItems", 200, 6, 0, 0}, JobRow{"FailureAndLaterFailures", 120, 5, 0, 37},
        JobRow{"FirstItemFails", 30, 4, 0, 1}, JobRow{"Groups", 150, 5, 4, 0},
        JobRow{"GroupsOfTwo", 150, 3, 2, 0}, JobRow{"GroupsFewerItemsThanThreads", 3, 8, 4, 0},
        JobRow{"GroupsFailureAndLaterFailures", 150, 4, 4, 41},
        JobRow{"GroupsFirstItemFails", 30, 4, 4, 1}, JobRow{"GroupsReversed", 150, 5, 4, 0, true},
        JobRow{"GroupsReversedFailure", 150, 4, 4, 41, true}),
    testing::RowName());

// The table checks just that a round is not wider than the group; with one worker and 40 items
// some round must reach the full 4.
TEST(ParallelFor, OneWorkerFillsItsWholeGroup) {
  Outcome out(40);
  RunRow({"", 40, 1, 4, 0}, out);
  EXPECT_EQ(out.widest_round, 4);
  EXPECT_EQ(out.end.consumed, 40);
}

TEST(ParallelFor, APollThatSaysStopEndsTheJobAtOnce) {
  for (int group : {0, 4}) {
    std::atomic<int> begun{0};
    int polls = 0;
    ParallelForCalls calls;
    // The third poll says stop; a count still at 3 afterwards shows that it is not asked again.
    calls.poll = [&] { return ++polls < 3; };
    struct Held {};
    const auto slow = [&](int) {
      ++begun;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    const ParallelForEnd end = group == 0
                                   ? ParallelFor(
                                         1000, 2, [&](NoWorkerState&, int i) { slow(i); }, calls)
                                   : GroupedParallelFor<4, Held>(
                                         1000, 2, group,
                                         [&](Held&, int i) {
                                           slow(i);
                                           // The item is held and never reported as done, so the
                                           // grouped job can end only through the stop.
                                           return true;
                                         },
                                         [](Held* const[], const int[], int) {},
                                         [](const Held&, int) { return false; }, calls);
    EXPECT_TRUE(end.stopped) << group;
    EXPECT_EQ(polls, 3) << group;
    EXPECT_LT(begun, 100) << group;
    EXPECT_FALSE(end.failure) << group;
  }
}

TEST(ParallelFor, WhatTheConsumerRaisesEndsTheJobAndIsRaised) {
  std::vector<int> discarded;
  std::vector<std::atomic<int>> worked(51);
  ParallelForCalls calls;
  calls.consume = [](int i) {
    if (i == 5) throw std::runtime_error("window gone");
  };
  calls.discard = [&](int i) { discarded.push_back(i); };
  EXPECT_THROW((void)ParallelFor(
                   50, 3,
                   [&](NoWorkerState&, int i) {
                     ++worked[static_cast<std::size_t>(i)];
                     // Slows the items after 5, so that the throw comes while many are still not
                     // begun.
                     if (i > 5) std::this_thread::sleep_for(std::chrono::milliseconds(2));
                   },
                   calls),
               std::runtime_error);
  // item 5 went to the consumer; the items begun after it are given back
  std::vector<int> begun_after;
  for (int i = 6; i <= 50; ++i) {
    if (worked[static_cast<std::size_t>(i)] != 0) begun_after.push_back(i);
  }
  EXPECT_EQ(discarded, begun_after);
  // 45 items follow item 5, so a smaller number means that some were never begun.
  EXPECT_LT(begun_after.size(), 45u);
}

TEST(ParallelFor, EachWorkerKeepsOneStateForItsItems) {
  struct Count {
    int items = 0;
  };
  std::mutex mutex;
  std::vector<Count*> states;
  std::atomic<int> total{0};
  const ParallelForEnd end = ParallelFor<Count>(60, 3, [&](Count& state, int i) {
    if (state.items++ == 0) {
      std::lock_guard<std::mutex> lock(mutex);
      states.push_back(&state);
    }
    ++total;
    Delay(i);
  });
  EXPECT_EQ(end.consumed, 60);
  EXPECT_EQ(total, 60);
  // One state per item would give 60; fewer than 3 is fine, as a worker may find no item left.
  EXPECT_LE(states.size(), 3u);
}

TEST(WorkerThreads, AnExplicitCountElseTheCoresTheProcessMayUse) {
  EXPECT_EQ(WorkerThreads(3), 3);
  cpu_set_t before;
  ASSERT_EQ(::sched_getaffinity(0, sizeof before, &before), 0);
  cpu_set_t one;
  CPU_ZERO(&one);
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(static_cast<std::size_t>(cpu), &before)) {
      CPU_SET(static_cast<std::size_t>(cpu), &one);
      break;
    }
  }
  // as taskset or a Slurm task with one core gives it
  ASSERT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
  const int narrowed = WorkerThreads(0);
  // Restored before the counts are checked, so that a wrong count does not leave the thread
  // narrowed to one core.
  ASSERT_EQ(::sched_setaffinity(0, sizeof before, &before), 0);
  EXPECT_EQ(narrowed, 1);
  EXPECT_EQ(WorkerThreads(0), CPU_COUNT(&before));
}

}  // namespace
}  // namespace ravlox
