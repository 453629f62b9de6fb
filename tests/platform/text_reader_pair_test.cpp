/*
 * Checks that ReadIntPairLine behaves as two ReadInt calls followed by SkipLine. Two readers take
 * the same text in step, one by each way, and after every line the numbers and the memory offset
 * must agree; a last test covers text that is no number.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/files.h"
#include "platform/text_reader.h"
#include "support/row_name.h"

namespace ravlox {
namespace {

using testing::PrintTo;  // rows print as their names

struct PairRow {
  const char* name;
  const char* text;
};

class ReadIntPairLineTest : public ::testing::TestWithParam<PairRow> {};

// The same pairs, and the same position after them, as ReadInt, ReadInt and SkipLine.
TEST_P(ReadIntPairLineTest, ReadsAsTwoReadIntsAndASkipLine) {
  const std::string text = GetParam().text;
  TextReader pairs(text, "pairs");
  TextReader plain(text, "plain");
  // Reads three lines whatever the row holds, so short rows such as "1  2" also compare the zeros
  // read at the end of the text.
  for (int line = 0; line < 3; ++line) {
    int a = 0, b = 0;
    pairs.ReadIntPairLine(a, b);
    const int x = plain.ReadInt();
    const int y = plain.ReadInt();
    plain.SkipLine();
    EXPECT_EQ(a, x) << line;
    EXPECT_EQ(b, y) << line;
    EXPECT_EQ(pairs.MemoryOffset(), plain.MemoryOffset()) << line;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ReadIntPairLineTest,
    ::testing::Values(PairRow{"Entries", "1  -7\r\n0  100\r\n1  0\r\n"},
                      PairRow{"LfAndTabs", "1\t5\n0 3 rest of line\n-1   -1\n"},
                      PairRow{"LeadingBlanksAndEmptyLines", "  1  2\r\n\r\n3  4\r\n5 6"},
                      PairRow{"SecondOnNextLine", "1\r\n2\r\n3  4\r\n5  6\r\n"},
                      PairRow{"LongNumbers", "1234567890  2\r\n-2147483648  3\r\n1  2\r\n"},
                      PairRow{"EndOfFile", "1  2"}),
    testing::RowName());

TEST(ReadIntPairLine, NotANumberIsAnError) {
  // The 5 alone would parse, but the x directly after it makes the token no whole number.
  TextReader reader(std::string_view("1  5x\r\n"), "bad");
  int a = 0, b = 0;
  EXPECT_THROW(reader.ReadIntPairLine(a, b), FileError);
}

}  // namespace
}  // namespace ravlox
