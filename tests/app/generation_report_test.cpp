/*
 * Checks the statistics that close a generation: the rounding of the summary, the row appended to
 * a tab-separated file along with the lines shown in the window, and the repair of that file
 * before a generation is run. The report tests build animat records from a wanted maximum and sum,
 * so expected means can be worked out by hand. The file tests share a fixture that supplies a path
 * in a scratch folder but creates nothing there, so each test first decides what the path holds.
 */
#include "app/generation_report.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "brain/animat_record.h"
#include "genetics/population_values.h"
#include "platform/files.h"
#include "support/recording_window.h"
#include "support/row_name.h"
#include "support/scratch_folder.h"

namespace ravlox {
namespace {

using testing::PrintTo;  // rows print as their names

// Spreads `sum` over the animats so that one of them holds `max`.
AnimatRecordTable Records(int max_food, int food_sum, int max_bumps, int bump_sum) {
  // Each sum must lie between its maximum and kAnimats times that maximum. With 57 and 3000,
  // animats 1 to 52 get 57, animat 53 gets the remaining 36 and the rest get 0.
  AnimatRecordTable t;
  // The field is a pointer to member, so the same steps fill both food and bumps.
  auto spread = [&](int max, int sum, auto field) {
    int left = sum - max;
    t[1].*field = max;
    for (int i = 2; i <= kAnimats; ++i) {
      // Capping at max keeps animat 1's value the largest, whatever is left to hand out.
      int v = std::min(left, max);
      t[i].*field = v;
      left -= v;
    }
  };
  spread(max_food, food_sum, &AnimatRecord::FoodEaten);
  spread(max_bumps, bump_sum, &AnimatRecord::Bumps);
  return t;
}

struct SummaryCase {
  const char* name;
  int max_food, food_sum, max_bumps, bump_sum;
  GenerationSummary expected;
};

class SummaryTest : public ::testing::TestWithParam<SummaryCase> {};

TEST_P(SummaryTest, RoundsTiesToEven) {
  const SummaryCase& c = GetParam();
  GenerationSummary s =
      SummariseGeneration(Records(c.max_food, c.food_sum, c.max_bumps, c.bump_sum));
  EXPECT_EQ(s.max_food, c.expected.max_food);
  EXPECT_EQ(s.mean_food, c.expected.mean_food);
  EXPECT_EQ(s.max_bumps, c.expected.max_bumps);
  EXPECT_EQ(s.mean_bumps, c.expected.mean_bumps);
}

// The sums are divided by 240 animats. 360 gives 1.5 and rounds to 2, while 600 gives 2.5 and also
// rounds to 2; rounding halves up would fail on 0.5 and 2.5, truncating on 1.5 and 3.5. In the
// last row 3000 gives 12.5, so 12, and 20460 gives 85.25, so 85.
INSTANTIATE_TEST_SUITE_P(
    Table, SummaryTest,
    ::testing::Values(SummaryCase{"AllZero", 0, 0, 0, 0, {0, 0, 0, 0}},
                      SummaryCase{"MeanOneAndAHalf", 3, 360, 0, 0, {3, 2, 0, 0}},
                      SummaryCase{"MeanAHalf", 1, 120, 0, 0, {1, 0, 0, 0}},
                      SummaryCase{"MeanTwoAndAHalf", 5, 600, 0, 0, {5, 2, 0, 0}},
                      SummaryCase{"MeanThreeAndAHalf", 5, 840, 0, 0, {5, 4, 0, 0}},
                      SummaryCase{"Generation12", 57, 3000, 410, 20460, {57, 12, 410, 85}}),
    testing::RowName());

class StatisticsFileTest : public ::testing::Test {
 protected:
  void SetUp() override { path_ = (dir_ / "beta.dat").string(); }
  // Binary mode keeps the line ends exactly as given on every platform. The temporary stream
  // closes at the end of the statement, so the text is on disk before the tested code opens the
  // file.
  void Write(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }
  testing::ScratchFolder dir_{"report"};
  std::string path_;
};

TEST_F(StatisticsFileTest, ReportWritesRowAndFourLines) {
  Write("gen\tmfct\tafct\tmbct\tabct\r\n");
  testing::RecordingWindow window;
  WriteGenerationReport(window, path_, Records(57, 3000, 410, 20460), 12);
  EXPECT_EQ(ReadWholeFile(path_), "gen\tmfct\tafct\tmbct\tabct\r\n12\t57\t12\t410\t85\r\n");
  // The window lines give the average before the maximum, the reverse of the column order in the
  // row.
  const std::vector<std::string> expected = {
      "----------------------------",
      "Report for generation: 12",
      "Average food count for generation 12 is : 12",
      "Max individual food count for generation 12 is : 57",
      "Average bump count for generation 12 is : 85",
      "Max individual bump count for generation 12 is : 410"};
  EXPECT_EQ(window.memo2, expected);
  EXPECT_EQ(window.memo1, std::vector<std::string>{"12\t57\t12\t410\t85"});
}

TEST_F(StatisticsFileTest, ReportFailsWhenTheFileIsAFolder) {
  // A folder at the path makes opening it as a file fail.
  std::filesystem::create_directories(path_);
  testing::RecordingWindow window;
  EXPECT_THROW(WriteGenerationReport(window, path_, Records(0, 0, 0, 0), 1), FileError);
  EXPECT_EQ(window.memo2.size(), 2u);  // the two lines before the row
}

TEST_F(StatisticsFileTest, ReportFailsWhenTheFileWasRemoved) {
  testing::RecordingWindow window;
  // The message is checked too, which EXPECT_THROW alone can't do.
  try {
    WriteGenerationReport(window, path_, Records(0, 0, 0, 0), 1);
    ADD_FAILURE() << "no error";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find("beta.dat\": cannot open for appending"),
              std::string::npos)
        << e.what();
  }
  EXPECT_FALSE(std::filesystem::exists(path_));  // not made again without its header
  EXPECT_EQ(window.memo2.size(), 2u);
  // The row is not shown when it could not be stored.
  EXPECT_TRUE(window.memo1.empty());
}

struct RepairCase {
  const char* name;
  std::string before;
  int generation;
  std::string after;
};

// WithParamInterface adds only the parameter, because the fixture already derives from Test;
// TestWithParam would bring in a second Test base.
class RepairTest : public StatisticsFileTest, public ::testing::WithParamInterface<RepairCase> {};

TEST_P(RepairTest, KeepsOnlyCompleteRowsOfEarlierGenerations) {
  Write(GetParam().before);
  RepairStatisticsFile(path_, GetParam().generation);
  EXPECT_EQ(ReadWholeFile(path_), GetParam().after);
}

const std::string kHeader = "gen\tmfct\tafct\tmbct\tabct\r\n";

// A last row without a line end is judged by its fields: "1 4" has two of five and is cut, while
// "1 4 1 2 12" is complete and gains a line end, unless its generation is the one passed in. Rows
// of a higher generation stay, and CR or LF files keep their own line ends.
INSTANTIATE_TEST_SUITE_P(
    Table, RepairTest,
    ::testing::Values(
        RepairCase{"Untouched", kHeader + "0\t1\t0\t2\t1\r\n", 1, kHeader + "0\t1\t0\t2\t1\r\n"},
        RepairCase{"PartialRowCut", kHeader + "0\t1\t0\t2\t1\r\n1\t4\t", 1,
                   kHeader + "0\t1\t0\t2\t1\r\n"},
        RepairCase{"RowOfThisGenerationDropped", kHeader + "0\t1\t0\t2\t1\r\n1\t4\t1\t2\t1\r\n", 1,
                   kHeader + "0\t1\t0\t2\t1\r\n"},
        RepairCase{"LaterRowsKept", kHeader + "5\t1\t0\t2\t1\r\n", 1,
                   kHeader + "5\t1\t0\t2\t1\r\n"},
        RepairCase{"HeaderOnly", kHeader, 0, kHeader},
        RepairCase{"LfFile", "gen\n0\t1\t0\t2\t1\n", 0, "gen\n"},
        RepairCase{"CrFileKept", "gen\r0\t1\t0\t2\t1\r1\t3\t1\t2\t1\r2\t4\t1\t2\t1\r", 3,
                   "gen\r0\t1\t0\t2\t1\r1\t3\t1\t2\t1\r2\t4\t1\t2\t1\r"},
        RepairCase{"CrFileRowOfThisGenerationDropped", "gen\r0\t1\t0\t2\t1\r1\t3\t1\t2\t1\r", 1,
                   "gen\r0\t1\t0\t2\t1\r"},
        RepairCase{"CrFilePartialRowCut", "gen\r0\t1\t0\t2\t1\r1\t3", 1, "gen\r0\t1\t0\t2\t1\r"},
        RepairCase{"CompleteRowWithoutLineEndKept", kHeader + "0\t1\t0\t2\t1\r\n1\t4\t1\t2\t12", 2,
                   kHeader + "0\t1\t0\t2\t1\r\n1\t4\t1\t2\t12\r\n"},
        RepairCase{"RowWithoutLineEndOfThisGenerationDropped",
                   kHeader + "0\t1\t0\t2\t1\r\n1\t4\t1\t2\t12", 1, kHeader + "0\t1\t0\t2\t1\r\n"},
        RepairCase{"CutInTheLineEnd", kHeader + "0\t1\t0\t2\t1\r", 1, kHeader + "0\t1\t0\t2\t1\r"}),
    testing::RowName());

}  // namespace
}  // namespace ravlox
