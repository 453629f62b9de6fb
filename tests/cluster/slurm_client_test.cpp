/*
 * Checks how the text printed by Slurm's commands is read. ParseSubmittedJob takes the job number
 * from the output of a submission, ReadTaskStates gathers array task states into a map that
 * successive calls add to, and IsActiveState sorts those states into active and finished ones.
 */
#include "cluster/slurm_client.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace ravlox {
namespace {

// the texts held as strings, which print as their characters, not as their addresses
class SubmittedJobTest : public ::testing::TestWithParam<std::pair<std::string, long>> {};

TEST_P(SubmittedJobTest, JobIdOfParsableOutput) {
  // Valid job numbers are above zero, so a 0 in the table marks output that must be refused.
  if (GetParam().second > 0)
    EXPECT_EQ(ParseSubmittedJob(GetParam().first), GetParam().second);
  else
    EXPECT_THROW(ParseSubmittedJob(GetParam().first), std::invalid_argument);
}

// A cluster name may follow the number after a semicolon. The sentence sbatch prints without
// --parsable is refused, not searched for a number.
INSTANTIATE_TEST_SUITE_P(Outputs, SubmittedJobTest,
                         ::testing::Values(std::pair{"123\n", 123L}, std::pair{"42", 42L},
                                           std::pair{"77;cluster1\n", 77L}, std::pair{"", 0L},
                                           std::pair{"\n", 0L},
                                           std::pair{"Submitted batch job 5\n", 0L},
                                           std::pair{"0\n", 0L}, std::pair{"12x\n", 0L}));

TEST(TaskStatesTest, TasksOfArraysOnly) {
  TaskStates states;
  // Four lines survive. Job 13 has no task number, "12_[4-7%2]" stands for several waiting tasks,
  // and "14_" and "14_2x" are malformed. "CANCELLED by 0" is cut to its first word, and the CR
  // after FAILED is dropped.
  ReadTaskStates(
      "12_0|COMPLETED\n12_3|RUNNING\n12_[4-7%2]|PENDING\n13|RUNNING\n12_5|CANCELLED by 0\n"
      "14_1|FAILED\r\nbroken line\n14_|PENDING\n14_2x|PENDING\n",
      states);
  EXPECT_EQ(
      states,
      (TaskStates{
          {"12_0", "COMPLETED"}, {"12_3", "RUNNING"}, {"12_5", "CANCELLED"}, {"14_1", "FAILED"}}));
}

TEST(TaskStatesTest, FirstSourceWins) {
  // squeue is read before sacct, and knows a task's present state
  TaskStates states;
  ReadTaskStates("12_0|RUNNING\n", states);
  // Task 12_0 is already known and stays RUNNING, while 12_1 is new and is added.
  ReadTaskStates("12_0|PENDING\n12_1|COMPLETED\n", states);
  EXPECT_EQ(states, (TaskStates{{"12_0", "RUNNING"}, {"12_1", "COMPLETED"}}));
}

TEST(TaskStatesTest, ActiveStatesOwnTheirRun) {
  for (const char* state : {"PENDING", "RUNNING", "COMPLETING", "REQUEUED", "SUSPENDED"})
    EXPECT_TRUE(IsActiveState(state)) << state;
  // An empty state counts as not active, just like the finished ones.
  for (const char* state : {"COMPLETED", "CANCELLED", "FAILED", "TIMEOUT", "NODE_FAIL",
                            "OUT_OF_MEMORY", "PREEMPTED", "BOOT_FAIL", "DEADLINE", ""})
    EXPECT_FALSE(IsActiveState(state)) << state;
}

}  // namespace
}  // namespace ravlox
