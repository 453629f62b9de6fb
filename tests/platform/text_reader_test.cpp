/*
 * Checks the number rules, the character and line steps and the section search of TextReader, and
 * how TextWriter reports a failed write. The readers take their text from memory together with a
 * name for error messages, except one, which reads a file long enough to need a second buffer
 * fill.
 */
#include "platform/text_reader.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "platform/files.h"
#include "platform/text_writer.h"
#include "support/row_name.h"
#include "support/scratch_folder.h"

namespace ravlox {
namespace {

using testing::PrintTo;  // rows print as their names

struct IntCase {
  const char* name;
  std::string text;
  std::vector<int> expected;  // read until exhausted, then one more read gives 0
};

class ReadIntTest : public ::testing::TestWithParam<IntCase> {};

TEST_P(ReadIntTest, ReadsNumbersByTheRules) {
  TextReader reader(GetParam().text, "numbers");
  for (int v : GetParam().expected) EXPECT_EQ(reader.ReadInt(), v);
  EXPECT_EQ(reader.ReadInt(), 0);  // at end of file a number reads as 0
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ReadIntTest,
    ::testing::Values(IntCase{"CrLf", "1  -7\r\n0  100\r\n", {1, -7, 0, 100}},
                      IntCase{"Lf", "1  -7\n0  100\n", {1, -7, 0, 100}},
                      IntCase{"BlanksAndLineEndsSkipped", "\r\n\r\n   \t 42", {42}},
                      IntCase{"EndsAtControlCharacter",
                              "12\x01"
                              "13",
                              {12, 13}},
                      IntCase{"Extremes", "2147483647 -2147483648", {2147483647, -2147483648}},
                      IntCase{"Empty", "", {}}),
    testing::RowName());

// 2147483648 is one above the largest int, and "12x" and "1.5" begin well, so the whole token
// counts and not its first digits. The message has to carry the name the reader was given.
TEST(ReadIntTest, RefusesWhatIsNotAWholeNumber) {
  for (const char* text : {"abc", "12x", "1.5", "-", "2147483648", "99999999999999999999999999"}) {
    TextReader reader(std::string_view(text), "bad.npf");
    try {
      reader.ReadInt();
      ADD_FAILURE() << text;
    } catch (const FileError& e) {
      EXPECT_NE(std::string(e.what()).find("bad.npf"), std::string::npos);
    }
  }
}

TEST(ReadIntTest, NumberAcrossBufferRefillsFromFile) {
  const testing::ScratchFolder folder("readint");
  const auto path = folder / "numbers.txt";
  {
    // The block closes the stream, which flushes it before the reader opens the file. The number
    // starts at offset 262141, so 123 lies before 262144 and 456 after it.
    std::ofstream out(path, std::ios::binary);
    out << std::string((1 << 18) - 3, ' ') << "123456 7";  // straddles the first fill
  }
  TextReader reader(path.string());
  EXPECT_EQ(reader.ReadInt(), 123456);
  EXPECT_EQ(reader.ReadInt(), 7);
}

TEST(TextReaderTest, LinesCharactersAndSectionSearch) {
  TextReader reader(std::string_view("[Main]\r\nx\n[Herbivore 10]\r\n[Herbivore 1]\r\nAB\r\n"),
                    "p");
  // The closing bracket matters: without it the search would already match [Herbivore 10].
  EXPECT_TRUE(reader.SkipPastLineContaining("[Herbivore 1]"));
  EXPECT_EQ(reader.ReadChar(), 'A');
  EXPECT_EQ(reader.ReadChar(), 'B');
  EXPECT_EQ(reader.ReadChar(), '\r');
  // The '\r' is already taken, so what is left of the line is its '\n'.
  reader.SkipLine();
  EXPECT_EQ(reader.ReadChar(), TextReader::kEndOfFile);
  EXPECT_FALSE(reader.SkipPastLineContaining("[Herbivore 2]"));
}

TEST(TextWriterTest, ReportsAFailedWrite) {
  // a disk that fills at the write (a device such as /dev/full is refused at the open)
  const testing::ScratchFolder folder("full");
  const std::string path = (folder / "full.txt").string();
  TextWriter writer(path);
  writer.WriteLine("x");
  // Armed after the line was handed over, so the error has to come up in Close; disarmed
  // afterwards so that the next open is refused for its own reason.
  ArmFileFault(1, ENOSPC);
  EXPECT_THROW(writer.Close(), FileError);
  DisarmFileFault();
  EXPECT_THROW(TextWriter("/dev/full"), FileError);
}

}  // namespace
}  // namespace ravlox
