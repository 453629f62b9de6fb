/*
 * Calls the delay and stop commands directly, with no run around them. The click commands change
 * an int in place, so a table of values before and after covers them. The waiting is judged by the
 * clock and by the recording window's count of event passes.
 */
#include "app/run_control.h"

#include <gtest/gtest.h>

#include <chrono>

#include "support/recording_window.h"
#include "support/row_name.h"

namespace ravlox {
namespace {

using testing::PrintTo;  // rows print as their names

struct DelayCase {
  const char* name;
  void (*command)(int& step_delay);
  int before;
  int after;
};

class DelayCommandTest : public ::testing::TestWithParam<DelayCase> {};

TEST_P(DelayCommandTest, ChangesStepDelay) {
  int step_delay = GetParam().before;
  GetParam().command(step_delay);
  EXPECT_EQ(step_delay, GetParam().after);
}

// Above 20 a click takes off 10 (21 gives 11). Small delays are halved with the fraction dropped,
// so 5 gives 2 and 1 gives 0, and 0 stays 0 instead of going negative. Adding jumps from 0
// straight to 50, then goes up by 10.
INSTANTIATE_TEST_SUITE_P(Table, DelayCommandTest,
                         ::testing::Values(DelayCase{"ReduceFrom21", ReduceDelay1Click, 21, 11},
                                           DelayCase{"ReduceFrom20", ReduceDelay1Click, 20, 10},
                                           DelayCase{"ReduceFrom5", ReduceDelay1Click, 5, 2},
                                           DelayCase{"ReduceFrom1", ReduceDelay1Click, 1, 0},
                                           DelayCase{"ReduceFrom0", ReduceDelay1Click, 0, 0},
                                           DelayCase{"AddFrom0", AddDelay1Click, 0, 50},
                                           DelayCase{"AddFrom50", AddDelay1Click, 50, 60},
                                           DelayCase{"RemoveFrom70", RemoveDelay1Click, 70, 0}),
                         testing::RowName());

TEST(WaitDelayTest, ZeroStillProcessesEventsOnce) {
  testing::RecordingWindow window;
  WaitDelay(window, 0);
  // Exactly one pass: a delay of zero must neither skip the events nor loop.
  EXPECT_EQ(window.pending_events, 1);
}

// A loaded machine may sleep far longer than 1 ms, so only the time is sure, not the turns;
// the tick count counts whole milliseconds, so 5 ticks last more than 4 ms.
TEST(WaitDelayTest, WaitsAtLeastTheGivenTime) {
  testing::RecordingWindow window;
  const auto start = std::chrono::steady_clock::now();
  WaitDelay(window, 5);
  EXPECT_GT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(4));
  EXPECT_GE(window.pending_events, 1);
}

TEST(StopTest, OnlySetsTheRequest) {
  RunControlRecord control;
  control.StopRequested = false;
  // A value other than zero, so that a stop that also cleared the delay would show.
  control.StepDelay = 30;
  StopClick(control);
  EXPECT_TRUE(control.StopRequested);
  EXPECT_EQ(control.StepDelay, 30);
}

}  // namespace
}  // namespace ravlox
