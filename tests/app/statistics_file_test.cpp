/*
 * Checks the statistics parser from a single line up to a whole text and a missing file. A line
 * counts as a row only when it is exactly five whole numbers between tabs, which is also how
 * header lines drop out without being recognised as such. Bad lines are skipped in silence, while
 * a file that cannot be read raises an error.
 */
#include "app/statistics_file.h"

#include <gtest/gtest.h>

#include "platform/files.h"
#include "support/row_name.h"

namespace ravlox {
namespace {

using testing::PrintTo;  // rows print as their names

struct RowCase {
  const char* name;
  const char* line;
  bool is_row;
};

class StatisticsRowTest : public ::testing::TestWithParam<RowCase> {};

TEST_P(StatisticsRowTest, ParsesOnlyFiveWholeNumbers) {
  EXPECT_EQ(ParseStatisticsRow(GetParam().line).has_value(), GetParam().is_row);
}

// A "\r" left at the end is accepted, but any other trailing text is not. An empty field still
// counts as a field and makes the line fail, so "12\t\t12" is not closed up.
INSTANTIATE_TEST_SUITE_P(
    Table, StatisticsRowTest,
    ::testing::Values(RowCase{"Row", "12\t57\t12\t410\t85", true},
                      RowCase{"RowWithCr", "12\t57\t12\t410\t85\r", true},
                      RowCase{"LongHeader",
                              "generation\tmax food ct\tavg food ct\tmax bump ct\tavg bump ct",
                              false},
                      RowCase{"ShortHeader", "gen\tmfct\tafct\tmbct\tabct", false},
                      RowCase{"FourFields", "12\t57\t12\t410", false},
                      RowCase{"SixFields", "12\t57\t12\t410\t85\t1", false},
                      RowCase{"Blanks", "12 57 12 410 85", false},
                      RowCase{"EmptyField", "12\t\t12\t410\t85", false},
                      RowCase{"TrailingText", "12\t57\t12\t410\t85x", false},
                      RowCase{"CutShort", "12\t57\t1", false}, RowCase{"Empty", "", false}),
    testing::RowName());

TEST(StatisticsReaderTest, RowsOfEitherLineEndWithBadRowsSkipped) {
  const auto rows = ParseStatistics(
      "gen\tmfct\tafct\tmbct\tabct\r\n0\t5\t1\t300\t120\r\nnonsense\n1\t7\t2\t280\t110\n2\t9\t3");
  // Five lines are dropped to two: the header, the text and the last line, which has just three
  // fields, give no row. The rows kept are numbered without gaps.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].generation, 0);
  EXPECT_EQ(rows[0].max_food, 5);
  EXPECT_EQ(rows[0].mean_bumps, 120);
  EXPECT_EQ(rows[1].generation, 1);
  EXPECT_EQ(rows[1].max_bumps, 280);
}

TEST(StatisticsReaderTest, CrLineEndsEndRows) {
  const auto rows =
      ParseStatistics("gen\tmfct\tafct\tmbct\tabct\r0\t5\t1\t300\t120\r1\t7\t2\t280\t110\r");
  // A lone "\r" must split lines; taken as part of the text, it would leave one long line and no
  // rows.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].generation, 1);
  EXPECT_EQ(rows[1].mean_bumps, 110);
}

TEST(StatisticsReaderTest, AMissingFileRaises) {
  EXPECT_THROW(ReadStatisticsFile("/no/such/folder/pop.dat"), FileError);
}

}  // namespace
}  // namespace ravlox
