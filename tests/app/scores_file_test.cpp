/*
 * Checks the scores file through its whole life: prepared before a generation, appended to after
 * it, and read back. Preparing takes the number of the generation about to run and cuts away
 * whatever that generation or a broken write left behind, so a repeated generation does not get
 * its rows twice. Reading is strict about finished lines and names the bad one, but passes over a
 * last line without its end. The tests share a scratch folder and compare files byte for byte.
 */
#include "app/scores_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "brain/animat_record.h"
#include "platform/files.h"
#include "support/row_name.h"
#include "support/scratch_folder.h"

namespace ravlox {
namespace {

using testing::PrintTo;  // rows print as their names

class ScoresFileTest : public ::testing::Test {
 protected:
  void SetUp() override { path_ = (dir_ / "beta.scores.tsv").string(); }
  // Binary mode keeps "\r\n" and a lone "\r" as given. The stream is a temporary, so the text is
  // flushed and the file closed before the function under test opens it.
  void Write(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }
  testing::ScratchFolder dir_{"scores"};
  std::string path_;
};

const std::string kHeader = std::string(kScoresHeader) + "\r\n";

TEST_F(ScoresFileTest, AppendsEveryAnimatAfterOneHeader) {
  AnimatRecordTable records;
  for (int n = 1; n <= kAnimats; ++n) {
    records[n].FoodEaten = n % 7;
    // Above 1000, so that no bump count can be mistaken for an animat number or a food count.
    records[n].Bumps = 1000 + n;
  }
  PrepareScoresFile(path_, 0);
  AppendScores(path_, 0, records);
  AppendScores(path_, 1, records);
  const auto rows = ReadScoresFile(path_);
  ASSERT_EQ(rows.size(), 2u * kAnimats);
  // The first row, "0\t1\t1\t1001\r\n", is 12 bytes long: generation 0, animat 1, food 1 % 7 = 1,
  // bumps 1000 + 1.
  EXPECT_EQ(ReadWholeFile(path_).substr(0, kHeader.size() + 12), kHeader + "0\t1\t1\t1001\r\n");
  // Rows count from 0 but animats from 1, so kAnimats + 239 is animat 240 of the second generation
  // appended. Its food is 240 % 7 = 2.
  EXPECT_EQ(rows[kAnimats + 239].generation, 1);
  EXPECT_EQ(rows[kAnimats + 239].animat, 240);
  EXPECT_EQ(rows[kAnimats + 239].food, 240 % 7);
  EXPECT_EQ(rows[kAnimats + 239].bumps, 1240);
}

TEST_F(ScoresFileTest, AMissingFileGetsItsHeader) {
  PrepareScoresFile(path_, 3);
  EXPECT_EQ(ReadWholeFile(path_), kHeader);
}

struct RepairCase {
  const char* name;
  std::string before;
  int generation;
  std::string after;
};
// the row's name, not its bytes, in the listing of the tests
void PrintTo(const RepairCase& c, std::ostream* out) {
  *out << c.name;
}

class ScoresRepairTest : public ScoresFileTest, public ::testing::WithParamInterface<RepairCase> {};

TEST_P(ScoresRepairTest, KeepsOnlyTheRowsOfCompleteGenerations) {
  Write(GetParam().before);
  PrepareScoresFile(path_, GetParam().generation);
  EXPECT_EQ(ReadWholeFile(path_), GetParam().after);
}

// Two rows stand for a complete generation here: the repair goes by the generation number and does
// not ask for a row of each animat.
const std::string kGeneration0 = "0\t1\t5\t2\r\n0\t2\t7\t0\r\n";

// Rows numbered below the given generation stay and the rest go. With 1, generation 0 is kept and
// the rows starting with "1" are cut, whole or not; with 0 just the header remains. A cut header
// is written anew, yet an empty file stays empty, unlike a missing one, which gets a header.
INSTANTIATE_TEST_SUITE_P(
    Table, ScoresRepairTest,
    ::testing::Values(
        RepairCase{"Untouched", kHeader + kGeneration0, 1, kHeader + kGeneration0},
        RepairCase{"CutRow", kHeader + kGeneration0 + "1\t1\t4", 1, kHeader + kGeneration0},
        RepairCase{"CutInTheLineEnd", kHeader + kGeneration0 + "1\t1\t4\t2\r", 1,
                   kHeader + kGeneration0},
        RepairCase{"RowsOfThisGenerationDropped",
                   kHeader + kGeneration0 + "1\t1\t4\t2\r\n1\t2\t3\t3\r\n1\t3\t3", 1,
                   kHeader + kGeneration0},
        RepairCase{"AllRowsOfGenerationZeroDropped", kHeader + kGeneration0, 0, kHeader},
        RepairCase{"CutHeader", "genera", 0, kHeader}, RepairCase{"EmptyFileKept", "", 0, ""}),
    testing::RowName());

struct BadRowCase {
  const char* name;
  std::string text;
  const char* line;  // the line named in the message
};
void PrintTo(const BadRowCase& c, std::ostream* out) {
  *out << c.name;
}

class ScoresReadTest : public ScoresFileTest, public ::testing::WithParamInterface<BadRowCase> {};

TEST_P(ScoresReadTest, ARowThatCannotBeReadNamesItsFileAndLine) {
  Write(GetParam().text);
  try {
    ReadScoresFile(path_);
    FAIL() << "no error";
  } catch (const FileError& e) {
    EXPECT_EQ(e.Path(), path_);
    EXPECT_NE(std::string(e.what()).find(std::string("line ") + GetParam().line + " "),
              std::string::npos)
        << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScoresReadTest,
    ::testing::Values(BadRowCase{"Text", kHeader + kGeneration0 + "x\t1\t1\t1\r\n", "4"},
                      BadRowCase{"ThreeFields", kHeader + "0\t1\t5\r\n", "2"},
                      BadRowCase{"FiveFields", kHeader + "0\t1\t5\t1\t1\r\n", "2"},
                      BadRowCase{"AnimatZero", kHeader + "0\t0\t5\t1\r\n", "2"},
                      BadRowCase{"Animat241", kHeader + "0\t241\t5\t1\r\n", "2"},
                      BadRowCase{"Fraction", kHeader + "0\t1\t5.5\t1\r\n", "2"},
                      BadRowCase{"HeaderLater", kHeader + kHeader, "2"},
                      BadRowCase{"EmptyLine", kHeader + "\r\n", "2"}),
    testing::RowName());

TEST_F(ScoresFileTest, ALastLineStillBeingWrittenIsPassedOver) {
  Write(kHeader + kGeneration0 + "1\t1\t4");
  EXPECT_EQ(ReadScoresFile(path_).size(), 2u);
}

}  // namespace
}  // namespace ravlox
