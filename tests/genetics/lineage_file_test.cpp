/*
 * Checks the table of parents and scores that is extended after each breeding, and its repair
 * after an interrupted run. Append makes up one generation whose columns can be computed from the
 * child number, and the tests read the result both as raw text and through ReadLineageFile. The
 * repair tests cut or damage the file and expect RepairLineageFile to shorten it to whole rows of
 * generations the run has reached, so that a later append continues a well-formed table.
 */
#include "genetics/lineage_file.h"

#include "genetics_fixture.h"
#include "support/row_name.h"

namespace ravlox {
namespace {

using testing::PrintTo;  // rows print as their names

using testing::GeneticsTest;
using testing::ReadText;
using testing::WriteText;

class LineageFileTest : public GeneticsTest {
 protected:
  // children of generation g: crosses of animat c and 241 - c, each scored c food
  void Append(int g) {
    // Index 0 stays unused because children and animats are numbered from 1. Food is c and bumps
    // are 2 * c, so child 3, a cross of 3 and 238, must show 3, 6, 238 and 476.
    std::array<ChildPlan, kAnimats + 1> plans{};
    AnimatRecordTable animats;
    for (int c = 1; c <= kAnimats; ++c) {
      plans[static_cast<std::size_t>(c)] = {ChildPlan::Kind::kCross, c, kAnimats + 1 - c,
                                            (c - 1) % 4 + 1, 0};
      animats[c].FoodEaten = c;
      animats[c].Bumps = 2 * c;
    }
    // Children 1 and 2 are replaced after the loop to give one plain and one mutated copy; both
    // name animat 7 and no second parent.
    plans[1] = {ChildPlan::Kind::kCopy, 7, 0, 0, 0};
    plans[2] = {ChildPlan::Kind::kMutatedCopy, 7, 0, 0, 0};
    AppendLineageRows(LineageFile(Population), g, plans, animats);
  }
};

TEST_F(LineageFileTest, RowsNameParentsAndScoresACopyLeavesTheSecondParentEmpty) {
  Append(1);
  const std::string text = ReadText(LineageFile(Population));
  EXPECT_EQ(LineageFile(Population), Population.PopulationFolder + "pop.lineage.tsv");
  EXPECT_EQ(text.substr(0, text.find("\r\n")), kLineageHeader);
  EXPECT_NE(text.find("\r\n1\t1\tcopy\t7\t\t7\t14\t\t\r\n1\t2\tcopy+mutation\t7\t\t7\t14\t\t\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("\r\n1\t3\tcross+mutation\t3\t238\t3\t6\t238\t476\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n1\t5\tcross\t5\t236\t5\t10\t236\t472\r\n"), std::string::npos);
  const std::vector<LineageRow> rows = ReadLineageFile(LineageFile(Population), 2);
  ASSERT_EQ(rows.size(), 240u);
  // The empty field of a copy is read back as 0, which is no animat's number.
  EXPECT_EQ(rows[0].parent2, 0);
  EXPECT_EQ(rows[239].parent2, 1);
  EXPECT_EQ(rows[239].parent2_bumps, 2);
}

TEST_F(LineageFileTest, AppendingAddsOnlyRowsAndOneHeader) {
  Append(1);
  Append(2);
  const std::vector<LineageRow> rows = ReadLineageFile(LineageFile(Population), 2);
  ASSERT_EQ(rows.size(), 480u);
  EXPECT_EQ(rows[240].generation, 2);
  const std::string text = ReadText(LineageFile(Population));
  // The search starts at 1 to pass over the header at the start of the file; a second one would
  // mean the second append wrote it again.
  EXPECT_EQ(text.find("generation\tchild", 1), std::string::npos);
}

// One state of a file that held 480 rows, with the number of rows that must survive the repair. A
// row counts as whole only with its full line end, so cutting the final line feed alone already
// costs one row.
struct Damage {
  const char* name;
  int generation;   // the run's generation at Start
  std::size_t cut;  // bytes cut from the end of two whole generations
  std::size_t rows_kept;
};

class LineageRepairTest : public LineageFileTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(LineageRepairTest, KeepsTheWholeRowsOfGenerationsUpToTheRunsOwn) {
  Append(1);
  Append(2);
  std::string text = ReadText(LineageFile(Population));
  text.resize(text.size() - GetParam().cut);
  WriteText(LineageFile(Population), text);
  RepairLineageFile(LineageFile(Population), GetParam().generation);
  const std::string repaired = ReadText(LineageFile(Population));
  EXPECT_EQ(ReadLineageFile(LineageFile(Population), 2).size(), GetParam().rows_kept);
  EXPECT_TRUE(repaired.empty() || repaired.substr(repaired.size() - 2) == "\r\n");
  // What remains must be an unchanged beginning of the damaged text: the repair may shorten the
  // file but not rewrite rows.
  EXPECT_EQ(text.substr(0, repaired.size()), repaired);
}

INSTANTIATE_TEST_SUITE_P(Cases, LineageRepairTest,
                         ::testing::Values(Damage{"Whole", 2, 0, 480},
                                           Damage{"CutInTheLastRow", 2, 5, 479},
                                           Damage{"CutAfterTheCarriageReturn", 2, 1, 479},
                                           Damage{"RowsOfAnUnfinishedRotation", 1, 0, 240},
                                           Damage{"CutRowsOfAnUnfinishedRotation", 1, 100, 240},
                                           Damage{"BeforeTheFirstBreeding", 0, 0, 0}),
                         testing::RowName());

TEST_F(LineageFileTest, RepairLeavesAWholeFileUntouchedAndAMissingOneMissing) {
  RepairLineageFile(LineageFile(Population), 3);
  EXPECT_FALSE(FileExists(LineageFile(Population)));
  Append(1);
  const std::string before = ReadText(LineageFile(Population));
  // Taken after the last read and compared before the next one, so only the repair itself could
  // move the count.
  const long writes = FileOperationCount();
  RepairLineageFile(LineageFile(Population), 1);
  EXPECT_EQ(FileOperationCount(), writes);
  EXPECT_EQ(ReadText(LineageFile(Population)), before);
}

TEST_F(LineageFileTest, AHeaderCutShortIsWrittenAgain) {
  WriteText(LineageFile(Population), "generation\tch");
  RepairLineageFile(LineageFile(Population), 0);
  // The broken header is removed completely; the empty file then gets a new header from the next
  // append.
  EXPECT_EQ(ReadText(LineageFile(Population)), "");
  Append(1);
  EXPECT_EQ(ReadLineageFile(LineageFile(Population), 2).size(), 240u);
}

TEST_F(LineageFileTest, AGarbledRowIsNamedByItsLine) {
  WriteText(LineageFile(Population), std::string(kLineageHeader) +
                                         "\r\n1\t1\tcross\t5\t6\t1\t2\t3\t4\r\n" +
                                         "1\t2\tcross\tx\t6\t1\t2\t3\t4\r\n");
  try {
    ReadLineageFile(LineageFile(Population), 2);
    FAIL() << "accepted";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find("line 3 is not a lineage row"), std::string::npos);
  }
}

}  // namespace
}  // namespace ravlox
