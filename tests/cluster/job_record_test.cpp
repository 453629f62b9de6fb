/*
 * Checks the record of submitted jobs kept in an experiment's slurm folder. Entries are appended
 * as tab-separated lines, read back in order and reduced to the latest job of each run. Other
 * tests make sure that symbolic links are refused instead of followed, and that a damaged record
 * raises a FileError naming the file and line.
 */
#include "cluster/job_record.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "cluster/job_script.h"
#include "platform/files.h"
#include "support/scratch_folder.h"

namespace ravlox {
namespace {

class JobRecordTest : public ::testing::Test {
 protected:
  // The slurm folder is made up front because some tests put a link or a damaged record straight
  // into it.
  void SetUp() override { CreateFolder(JoinPath(folder_, "slurm")); }
  // Declared before folder_, which takes its path from it: members are initialised in the order of
  // declaration.
  testing::ScratchFolder scratch_{"jobs"};
  std::string folder_ = scratch_.Path().string();
};

TEST_F(JobRecordTest, NoneBeforeTheFirstSubmission) {
  EXPECT_TRUE(ReadJobRecord(folder_).empty());
}

TEST_F(JobRecordTest, SubmissionsReadBackInOrder) {
  AppendJobRecord(folder_, {12, {0, 1, 2, 3}});
  AppendJobRecord(folder_, {15, {2, 5}});
  // The header is written once, by the first append. Lines end in CR LF, and runs are stored in
  // the range form, so 0, 1, 2, 3 becomes "0-3".
  EXPECT_EQ(ReadWholeFile(JobRecordPath(folder_)), "job\truns\r\n12\t0-3\r\n15\t2,5\r\n");
  const std::vector<SubmittedJob> jobs = ReadJobRecord(folder_);
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_EQ(jobs[1].job, 15);
  EXPECT_EQ(jobs[1].runs, (std::vector<int>{2, 5}));
  // Run 2 is in both jobs and maps to 15, the later one. Runs 0, 1 and 3 keep job 12.
  EXPECT_EQ(LatestJobOfRuns(jobs),
            (std::map<int, long>{{0, 12}, {1, 12}, {2, 15}, {3, 12}, {5, 15}}));
}

TEST_F(JobRecordTest, LinksAreNotWrittenThrough) {
  const std::string outside = JoinPath(folder_, "outside");
  CreateFolder(outside);
  // The link's target does not exist yet, so following the link would create it, which the check
  // below would notice.
  std::filesystem::create_symlink(JoinPath(outside, "record"), JobRecordPath(folder_));
  EXPECT_THROW(AppendJobRecord(folder_, {12, {1}}), FileError);
  EXPECT_FALSE(FileExists(JoinPath(outside, "record")));

  const std::string experiment = JoinPath(folder_, "experiment");
  CreateFolder(experiment);
  // Here the folder itself is the link and the record inside it is an ordinary name, so the folder
  // has to be checked as well.
  std::filesystem::create_symlink(outside, JoinPath(experiment, "slurm"));
  EXPECT_THROW(SlurmFolder(experiment), FileError);
  EXPECT_THROW(AppendJobRecord(experiment, {12, {1}}), FileError);
  EXPECT_FALSE(FileExists(JoinPath(outside, "jobs.tsv")));
}

TEST_F(JobRecordTest, SlurmFolderMadeWhereMissing) {
  const std::string experiment = JoinPath(folder_, "experiment");
  CreateFolder(experiment);
  EXPECT_EQ(SlurmFolder(experiment), JoinPath(experiment, "slurm"));
  EXPECT_TRUE(FolderExists(JoinPath(experiment, "slurm")));
}

// the texts held as strings, which print as their characters, not as their addresses
class BadJobRecordTest : public JobRecordTest,
                         public ::testing::WithParamInterface<std::pair<std::string, std::string>> {
};

TEST_P(BadJobRecordTest, RefusedNamingFileAndLine) {
  WriteFileAtomically(JobRecordPath(folder_), GetParam().first);
  try {
    // Only a FileError is caught. Another exception type, such as the std::invalid_argument of the
    // run list parser, would fail the test.
    ReadJobRecord(folder_);
    FAIL() << "accepted";
  } catch (const FileError& e) {
    EXPECT_EQ(e.Path(), JobRecordPath(folder_));
    EXPECT_NE(std::string(e.what()).find(GetParam().second), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Lines, BadJobRecordTest,
                         ::testing::Values(std::pair{"", "line 1"},
                                           std::pair{"job runs\n", "line 1"},
                                           std::pair{"job\truns\n12\n", "line 2"},
                                           std::pair{"job\truns\n12\t0-3\nx\t1\n", "line 3"},
                                           std::pair{"job\truns\n-4\t1\n", "line 2"},
                                           std::pair{"job\truns\n12\t\n", "line 2"},
                                           std::pair{"job\truns\n12\t3-1\n", "line 2"}));

}  // namespace
}  // namespace ravlox
