/*
 * Hands item numbers from 1 up to threads through Take, where 0 means none are left, and passes
 * items on to waiting workers through Give and Receive. Finished counts items done, whoever took
 * them, and that count ends the waiting.
 */
#include "platform/grouped_hand_out.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace ravlox {
namespace {

TEST(GroupedHandOut, EveryItemGoesOutOnceAcrossWorkers) {
  constexpr int kItems = 500;
  GroupedHandOut<int> hand_out(kItems);
  // One slot more than the items, so that numbers from 1 index it directly.
  std::vector<std::atomic<int>> taken(kItems + 1);
  std::vector<std::thread> workers;
  workers.reserve(6);
  for (int t = 0; t < 6; ++t) {
    workers.emplace_back([&] {
      for (int i = hand_out.Take(); i != 0; i = hand_out.Take()) {
        ++taken[static_cast<std::size_t>(i)];
        hand_out.Finished();
      }
    });
  }
  for (std::thread& w : workers) w.join();
  for (int i = 1; i <= kItems; ++i) EXPECT_EQ(taken[static_cast<std::size_t>(i)], 1) << i;
  EXPECT_EQ(hand_out.Take(), 0);
}

TEST(GroupedHandOut, GoesOutInTheOrderGiven) {
  const std::vector<int> order = {3, 1, 4, 2};
  GroupedHandOut<int> hand_out(4, order);
  std::vector<int> taken;
  for (int i = hand_out.Take(); i != 0; i = hand_out.Take()) taken.push_back(i);
  EXPECT_EQ(taken, order);
}

TEST(GroupedHandOut, AWaitingWorkerReceivesWhatIsGivenThenEnds) {
  GroupedHandOut<int> hand_out(2);
  const std::atomic<bool> stop{false};
  ASSERT_EQ(hand_out.Take(), 1);
  ASSERT_EQ(hand_out.Take(), 2);
  int received = 0;
  // Both start opposite to the expected values, so an unassigned result fails.
  bool got = false, then = true;
  std::thread idle([&] {
    got = hand_out.Receive(received, stop);
    hand_out.Finished();
    // Item 2 is done, but this may still have to wait until the giver finishes item 1.
    then = hand_out.Receive(received, stop);
  });
  while (!hand_out.Wanted()) std::this_thread::yield();
  hand_out.Give(2);
  hand_out.Finished();  // item 1, done by the giver
  idle.join();
  EXPECT_TRUE(got);
  EXPECT_EQ(received, 2);
  EXPECT_FALSE(then);  // both items are done: nothing more will come
}

TEST(GroupedHandOut, AStopEndsTheWait) {
  GroupedHandOut<int> hand_out(1);
  // Never marked finished, so only the stop can end the wait.
  ASSERT_EQ(hand_out.Take(), 1);
  std::atomic<bool> stop{false};
  int received = 0;
  std::thread idle([&] { EXPECT_FALSE(hand_out.Receive(received, stop)); });
  stop = true;
  idle.join();
}

}  // namespace
}  // namespace ravlox
