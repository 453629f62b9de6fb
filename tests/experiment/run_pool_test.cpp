#include "experiment/run_pool.h"

#include <gtest/gtest.h>
#include <signal.h>

namespace ravlox {
namespace {

volatile std::sig_atomic_t stop = 0;

void OnStop(int) {
  stop = 1;
}

// A child that the same Ctrl-C ended is a stop, not a failure, even when it is reaped
// before the pool's loop has looked at the flag.
TEST(RunPoolTest, ChildEndedBySameInterruptCountsAsStopped) {
  struct sigaction action {
  }, before{};
  action.sa_handler = OnStop;
  sigemptyset(&action.sa_mask);
  ASSERT_EQ(::sigaction(SIGINT, &action, &before), 0);
  stop = 0;
  ExperimentRun run;
  run.name = "c1-r1";
  const std::vector<const ExperimentRun*> todo = {&run};
  PoolSettings settings;
  settings.jobs = 1;
  int exit_code = -1;
  PoolReport report;
  report.ended = [&](const ExperimentRun&, int code, const std::string&) { exit_code = code; };
  // the child signals its parent, as a Ctrl-C signals the whole group, and exits as a task
  // that saw the stop does; the SIGTERM by which the pool passes the stop on is ignored, so
  // that it cannot end the child first
  const PoolOutcome outcome = RunPool(
      todo,
      [](const ExperimentRun&, int) {
        return std::vector<std::string>{"/bin/sh", "-c", "trap '' TERM; kill -INT $PPID; exit 130"};
      },
      settings, report, stop);
  ::sigaction(SIGINT, &before, nullptr);
  EXPECT_EQ(exit_code, 130);
  EXPECT_TRUE(outcome.stopped);
  EXPECT_EQ(outcome.failed, 0);
  EXPECT_EQ(outcome.done, 0);
}

TEST(RunPoolTest, FailingChildWithoutStopIsAFailure) {
  stop = 0;
  ExperimentRun run;
  const std::vector<const ExperimentRun*> todo = {&run};
  PoolSettings settings;
  settings.jobs = 1;
  const PoolOutcome outcome = RunPool(
      todo,
      [](const ExperimentRun&, int) {
        return std::vector<std::string>{"/bin/sh", "-c", "exit 3"};
      },
      settings, {}, stop);
  EXPECT_FALSE(outcome.stopped);
  EXPECT_EQ(outcome.failed, 1);
}

}  // namespace
}  // namespace ravlox
