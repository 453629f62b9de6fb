/*
 * Checks the batch script and submit command that hand an experiment's runs to Slurm, and the
 * checks on user-given options. Example supplies a job array that tests alter before JobScript
 * turns it into text. One test pins the whole script, and the others look for single lines, so
 * they don't depend on the rest of the text.
 */
#include "cluster/job_script.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace ravlox {
namespace {

// The name contains a blank to show how it is rewritten, the paths need no quoting, and the runs
// have a gap between 2 and 5.
JobArray Example() {
  JobArray array;
  array.name = "maze lsys";
  array.folder = "/data/exp1";
  array.program = "/opt/ravlox/bin/ravlox-cli";
  array.runs = {0, 1, 2, 5};
  return array;
}

TEST(JobScriptTest, OneTaskPerRunWithItsThreads) {
  // The blank becomes an underscore in the job name but stays in the comment line. With default
  // options there is one CPU and no partition or time line. Slurm puts the job and task numbers in
  // place of %A and %a, and the shell falls back to one thread when SLURM_CPUS_PER_TASK is unset
  // or empty.
  EXPECT_EQ(JobScript(Example()),
            "#!/bin/bash\n"
            "# ravlox experiment \"maze lsys\": one array task per unfinished run\n"
            "#SBATCH --job-name=ravlox-maze_lsys\n"
            "#SBATCH --array=0-2,5\n"
            "#SBATCH --cpus-per-task=1\n"
            "#SBATCH --output=slurm/%A_%a.out\n"
            "exec /opt/ravlox/bin/ravlox-cli experiment task /data/exp1 \"$SLURM_ARRAY_TASK_ID\" "
            "--threads \"${SLURM_CPUS_PER_TASK:-1}\"\n");
}

TEST(JobScriptTest, ThrottlePartitionTimeAndCpus) {
  JobArray array = Example();
  // In order: partition, time limit, CPUs per task and the number of tasks running at once, which
  // becomes the "%2" after the array list.
  array.options = {"short", "1-00:30", 4, 2};
  const std::string script = JobScript(array);
  // The newlines on both sides make the search match a whole line, so extra text on it would fail.
  EXPECT_NE(script.find("\n#SBATCH --array=0-2,5%2\n"), std::string::npos) << script;
  EXPECT_NE(script.find("\n#SBATCH --cpus-per-task=4\n"), std::string::npos) << script;
  EXPECT_NE(script.find("\n#SBATCH --partition=short\n"), std::string::npos) << script;
  EXPECT_NE(script.find("\n#SBATCH --time=1-00:30\n"), std::string::npos) << script;
}

TEST(JobScriptTest, PathsAreQuotedForTheShell) {
  JobArray array = Example();
  array.folder = "/data/it's here";
  array.program = "/opt/my tools/ravlox-cli";
  const std::string script = JobScript(array);
  // A single quote cannot stand inside single quotes, so the shell text closes them, adds an
  // escaped quote and opens them again.
  EXPECT_NE(script.find("exec '/opt/my tools/ravlox-cli' experiment task '/data/it'\\''s here' "),
            std::string::npos)
      << script;
}

TEST(JobScriptTest, SubmitCommandRunsInTheExperimentFolder) {
  // Only words that need it are quoted, and an option is quoted together with its value. The
  // --chdir option makes the script's relative output path slurm/ land in the experiment folder.
  EXPECT_EQ(ShellCommandLine(SubmitCommand("/data/exp 1")),
            "sbatch --parsable '--chdir=/data/exp 1' '/data/exp 1/slurm/experiment.sbatch'");
}

// The check is a function pointer, so partition names and time limits share one test.
struct ValueCase {
  void (*check)(std::string_view);
  const char* value;
  bool good;
};

// Found by GoogleTest through the row's namespace. Going through std::string prints the value
// quoted, with a newline shown as an escape.
void PrintTo(const ValueCase& row, std::ostream* out) {
  *out << ::testing::PrintToString(std::string(row.value));
}

class OptionValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(OptionValueTest, ValuesSbatchCanTake) {
  if (GetParam().good)
    EXPECT_NO_THROW(GetParam().check(GetParam().value));
  else
    EXPECT_THROW(GetParam().check(GetParam().value), std::invalid_argument);
}

// Letters, digits, hyphens and a comma-separated list pass. A newline must not, as it would end
// the #SBATCH line and start another one in the script.
INSTANTIATE_TEST_SUITE_P(Partitions, OptionValueTest,
                         ::testing::Values(ValueCase{CheckPartitionName, "short", true},
                                           ValueCase{CheckPartitionName, "gpu-a100", true},
                                           ValueCase{CheckPartitionName, "short,long", true},
                                           ValueCase{CheckPartitionName, "", false},
                                           ValueCase{CheckPartitionName, "a b", false},
                                           ValueCase{CheckPartitionName, "x\n#SBATCH", false},
                                           ValueCase{CheckPartitionName, "p;rm", false}));

// One to three colon-separated numbers are accepted, with or without a day count and hyphen in
// front, and so is the word UNLIMITED. A fourth number, a second hyphen, a unit letter or an empty
// part, as in "1:" or ":30", is refused.
INSTANTIATE_TEST_SUITE_P(
    TimeLimits, OptionValueTest,
    ::testing::Values(
        ValueCase{CheckTimeLimit, "30", true}, ValueCase{CheckTimeLimit, "30:00", true},
        ValueCase{CheckTimeLimit, "02:30:00", true}, ValueCase{CheckTimeLimit, "1-12", true},
        ValueCase{CheckTimeLimit, "1-12:30", true}, ValueCase{CheckTimeLimit, "1-12:30:00", true},
        ValueCase{CheckTimeLimit, "UNLIMITED", true}, ValueCase{CheckTimeLimit, "", false},
        ValueCase{CheckTimeLimit, ":", false}, ValueCase{CheckTimeLimit, "1:", false},
        ValueCase{CheckTimeLimit, ":30", false}, ValueCase{CheckTimeLimit, "1:2:3:4", false},
        ValueCase{CheckTimeLimit, "-1", false}, ValueCase{CheckTimeLimit, "1-", false},
        ValueCase{CheckTimeLimit, "1-2-3", false}, ValueCase{CheckTimeLimit, "1h", false},
        ValueCase{CheckTimeLimit, "1 2", false}));

}  // namespace
}  // namespace ravlox
