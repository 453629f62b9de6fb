/*
 * Checks the text form of a list of run numbers, as used for job arrays, in both directions.
 * Formatting joins neighbouring numbers into ranges, and parsing must give the same list back. A
 * second table holds texts the parser must refuse with std::invalid_argument.
 */
#include "cluster/array_indices.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "support/row_name.h"

namespace ravlox {
namespace {

using testing::PrintTo;  // rows print as their names

struct ListCase {
  const char* name;
  std::vector<int> runs;
  std::string text;
};

class ArrayIndicesTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(ArrayIndicesTest, FormatsRangesAndReadsThemBack) {
  EXPECT_EQ(FormatArrayIndices(GetParam().runs), GetParam().text);
  EXPECT_EQ(ParseArrayIndices(GetParam().text), GetParam().runs);
}

// Two neighbours already make a range, so 0 and 1 become "0-1", while 1, 3 and 5 stay single.
INSTANTIATE_TEST_SUITE_P(Lists, ArrayIndicesTest,
                         ::testing::Values(ListCase{"One", {7}, "7"},
                                           ListCase{"Pair", {0, 1}, "0-1"},
                                           ListCase{"Gaps", {0, 1, 2, 3, 5, 7, 8, 9}, "0-3,5,7-9"},
                                           ListCase{"Singles", {1, 3, 5}, "1,3,5"},
                                           ListCase{"Large", {9998, 9999}, "9998-9999"}),
                         testing::RowName());

class BadArrayIndicesTest : public ::testing::TestWithParam<const char*> {};

TEST_P(BadArrayIndicesTest, Refused) {
  EXPECT_THROW(ParseArrayIndices(GetParam()), std::invalid_argument);
}

// Numbers must rise strictly, so "1,1" and "2,1" fail, and so does "0-3,2", whose 2 lies inside
// the range. Blanks, empty entries, signs and a "%2" throttle are refused, as is 10000, although
// 9999 is accepted above.
INSTANTIATE_TEST_SUITE_P(Lists, BadArrayIndicesTest,
                         ::testing::Values("", ",", "1,", ",1", "1,,2", "3-1", "2,1", "1,1",
                                           "0-3,2", "-1", "1-", "a", "1 ", "1-2-3", "0-10000",
                                           "1234567890", "0-3%2"));

}  // namespace
}  // namespace ravlox
