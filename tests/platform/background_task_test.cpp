#include "platform/background_task.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace ravlox {
namespace {

// The work's failure reaches the caller once, where it waits or starts the next work, and
// works follow one another in the order they were started.
TEST(BackgroundTaskTest, RaisesWhatTheWorkRaisedWhereItIsWaitedFor) {
  BackgroundTask task;
  std::vector<int> done;
  task.Start([&] { done.push_back(1); });
  task.Start([&] {
    done.push_back(2);
    throw std::runtime_error("moved nothing");
  });
  EXPECT_THROW(task.Wait(), std::runtime_error);
  task.Wait();  // raised once
  task.Start([] { throw std::runtime_error("again"); });
  EXPECT_THROW(task.Start([&] { done.push_back(3); }), std::runtime_error);
  EXPECT_EQ(done, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace ravlox
