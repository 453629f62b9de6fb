/*
 * Crosses pairs of parent genotypes through files and checks the children for both the Matrix and
 * the Lsys layout. Each file-based test writes its parents into the scratch population, runs
 * CrossoverMatrixFiles or CrossoverLsysFiles and reads the child back with the strict readers of
 * the fixture. Where the choice of parent matters, a second Random with the fixture's seed replays
 * the same draws and predicts the child, so the number and order of draws are part of what is
 * tested. The piece rules are also checked directly, without files.
 */
#include <gtest/gtest.h>

#include "file_routines.h"
#include "genetics/lsys_crossover.h"
#include "genetics/matrix_crossover.h"
#include "genetics_fixture.h"
#include "support/recording_window.h"
#include "support/row_name.h"

namespace ravlox {
namespace {

using testing::PrintTo;  // rows print as their names

using testing::Entry;
using testing::GeneticsTest;
using testing::LsysText;
using testing::MatrixEntries;
using testing::MatrixGenotypeText;
using testing::ReadLines;
using testing::SampleLsys;
using testing::WriteText;

// Flag 1 falls on every third entry, and the value runs from -10 to 12 with 100 in place of 0:
// entry 0 is {1, -10}, entry 10 is {0, 100}, entry 22 is {0, 12}. As 3 and 23 share no factor, the
// pattern repeats only after 69 entries, so a shifted or dropped entry shows up.
Entry VariedEntry(int k) {
  return {k % 3 == 0 ? 1 : 0, (k % 23) - 10 == 0 ? 100 : (k % 23) - 10};
}

class MatrixCrossoverTest : public GeneticsTest {
 protected:
  testing::RecordingWindow window_;
  // SegmentRule replays this sequence from its own Random(7), so the two seeds must change
  // together. The fixture is built anew for each test, so no draws carry over from another test.
  Random random_{7};
};

// One num_cross setting and the segmentation it must lead to. The segment length is 65536 /
// num_cross rounded to the nearest whole number, and the last segment makes up the difference.
struct SegmentRow {
  const char* name;
  int num_cross;
  int segment_length;  // 0: a coin per entry
  int segments_run;    // segments written, one pending-events call each
  int last_segment;    // entries of the last one
};

class SegmentRule : public MatrixCrossoverTest, public ::testing::WithParamInterface<SegmentRow> {};

// Parent 1 holds value 1 everywhere, parent 2 value 2: the child shows each entry's parent.
TEST_P(SegmentRule, WritesExactly65536EntriesInWholeSegments) {
  const SegmentRow row = GetParam();
  EXPECT_EQ(CrossoverSegmentLength(row.num_cross), row.segment_length);
  WorldOptions.num_cross = row.num_cross;
  WriteText(Path("p1"), MatrixGenotypeText([](int) { return Entry{0, 1}; }));
  WriteText(Path("p2"), MatrixGenotypeText([](int) { return Entry{1, 2}; }));
  testing::CrossoverMatrixFiles(WorldOptions, ChildWorkFile(Population), Path("p1"), Path("p2"),
                                window_, random_);
  const std::vector<Entry> child = MatrixEntries(ChildWorkFile(Population));
  ASSERT_EQ(child.size(), 65536u);
  EXPECT_EQ(window_.pending_events, row.segments_run);
  // replay the coins: one per segment (or per entry)
  Random coins(7);
  // With a coin per entry the row's segments_run is 0, because no pending-events call is expected,
  // so the replay takes 65536 segments of length 1 instead.
  const int length = row.segment_length == 0 ? 1 : row.segment_length;
  const int segments = row.segment_length == 0 ? 65536 : row.segments_run;
  int k = 0;
  for (int s = 1; s <= segments; ++s) {
    // A draw of 1 to 50 picks parent 1 and 51 to 100 picks parent 2. Exactly one draw is made per
    // segment; one more or fewer would shift every later prediction.
    const Entry expected = coins.Below(100) + 1 <= 50 ? Entry{0, 1} : Entry{1, 2};
    // The last segment takes whatever is left. With num_cross 3, two segments of 21845 leave 65536
    // - 43690 = 21846; with 6, five of 10923 leave 65536 - 54615 = 10921.
    const int count = s == segments ? 65536 - k : length;
    if (s == segments) {
      EXPECT_EQ(count, row.last_segment);
    }
    // k runs on across segments, so it stays the position in the whole matrix while i counts
    // within the segment.
    for (int i = 0; i < count; ++i, ++k)
      ASSERT_EQ(child[static_cast<std::size_t>(k)], expected) << k;
  }
}

// The rows cover each way the rounding can go. 65536 / 40000 is about 1.64 and becomes 2, which
// fills the matrix after 32768 segments; 65536 / 100000 is about 0.66 and becomes 1, so 65536
// segments are run and not 100000. Zero and negative settings both mean a coin per entry.
INSTANTIATE_TEST_SUITE_P(NumCross, SegmentRule,
                         ::testing::Values(SegmentRow{"Default128", 128, 512, 128, 512},
                                           SegmentRow{"CoinPerEntry", 0, 0, 0, 1},
                                           SegmentRow{"NegativeIsCoinPerEntry", -5, 0, 0, 1},
                                           SegmentRow{"ThreeExtendsTheLast", 3, 21845, 3, 21846},
                                           SegmentRow{"SixCutsTheLast", 6, 10923, 6, 10921},
                                           SegmentRow{"OneEntryEach", 65536, 1, 65536, 1},
                                           SegmentRow{"ManyStopsAt65536", 100000, 1, 65536, 1},
                                           SegmentRow{"LengthTwoStopsEarly", 40000, 2, 32768, 2}),
                         testing::RowName());

// With the same file as both parents the coins cannot affect the result, so only the rewriting is
// seen. The input has a tab between blanks, bare LF ends and two blanks in the trailer;
// MatrixEntries accepts the child only with two blanks per entry, CR LF ends and three blanks in
// the trailer.
TEST_F(MatrixCrossoverTest, IdenticalParentsGiveTheParentNormalised) {
  for (int num_cross : {0, 7}) {
    WorldOptions.num_cross = num_cross;
    WriteText(Path("p"), MatrixGenotypeText(VariedEntry, " \t ", "-1  -1", "\n"));
    testing::CrossoverMatrixFiles(WorldOptions, ChildWorkFile(Population), Path("p"), Path("p"),
                                  window_, random_);
    const std::vector<Entry> child = MatrixEntries(ChildWorkFile(Population));
    ASSERT_EQ(child.size(), 65536u);
    for (int k = 0; k < 65536; ++k) ASSERT_EQ(child[static_cast<std::size_t>(k)], VariedEntry(k));
  }
}

// The first parent exists, so the error has to come from the second.
TEST_F(MatrixCrossoverTest, MissingParentFails) {
  WriteText(Path("p"), MatrixGenotypeText(VariedEntry));
  EXPECT_THROW(testing::CrossoverMatrixFiles(WorldOptions, ChildWorkFile(Population), Path("p"),
                                             Path("none"), window_, random_),
               FileError);
}

TEST_F(MatrixCrossoverTest, GarbledEntryFails) {
  std::string text = MatrixGenotypeText(VariedEntry);
  // The first CR LF ends the "256" line, so the replaced character is the flag of entry 0 and that
  // line becomes "x  -10".
  text.replace(text.find("\r\n") + 2, 1, "x");
  WriteText(Path("p"), text);
  EXPECT_THROW(testing::CrossoverMatrixFiles(WorldOptions, ChildWorkFile(Population), Path("p"),
                                             Path("p"), window_, random_),
               FileError);
}

// A mode text, the number it must map to, and the pieces expected for lines of 4, 16 and 64
// positions, the lengths of the axiom, rule and table lines in SampleLsys.
struct PieceRow {
  const char* name;
  const char* mode;
  int mode_number;
  int axiom_pieces, rule_pieces, table_pieces;
};

class CrossoverPiecesTest : public ::testing::TestWithParam<PieceRow> {};

// Counts the positions, numbered from 1 to len, at which a new piece begins and so a new coin is
// due.
int FreshCoins(int pieces, int len) {
  int fresh = 0;
  for (int p = 1; p <= len; ++p) fresh += StartsCrossoverPiece(pieces, p, len) ? 1 : 0;
  return fresh;
}

TEST_P(CrossoverPiecesTest, PiecesPerLine) {
  const PieceRow row = GetParam();
  ASSERT_EQ(CrossoverModeNumber(row.mode), row.mode_number);
  const int pieces = CrossoverPieces(row.mode_number);
  EXPECT_EQ(FreshCoins(pieces, 4), row.axiom_pieces);
  EXPECT_EQ(FreshCoins(pieces, 16), row.rule_pieces);
  EXPECT_EQ(FreshCoins(pieces, 64), row.table_pieces);
  // Position 1 has to begin a piece, since there is no earlier choice to carry on.
  EXPECT_TRUE(StartsCrossoverPiece(pieces, 1, 16));
  // the choice stays within a piece
  CrossoverChoice choice{pieces, 1};
  Random random(3);
  int parent = 0;
  for (int p = 1; p <= 64; ++p) {
    const int chosen = ChooseCrossoverParent(choice, p, 64, random);
    if (!StartsCrossoverPiece(pieces, p, 64)) {
      EXPECT_EQ(chosen, parent) << p;
    }
    parent = chosen;
  }
}

// The mode text is matched with its case: "whole lines" is not "Whole lines" and falls to mode 3,
// the quarters, like other unknown text.
INSTANTIATE_TEST_SUITE_P(Modes, CrossoverPiecesTest,
                         ::testing::Values(PieceRow{"WholeLines", "Whole lines", 1, 1, 1, 1},
                                           PieceRow{"HalfLines", "Half lines", 2, 2, 2, 2},
                                           PieceRow{"QuarterLines", "Quarter lines", 3, 4, 4, 4},
                                           PieceRow{"PerCharacter", "Per character", 4, 4, 16, 64},
                                           PieceRow{"OtherText", "whole lines", 3, 4, 4, 4}),
                         testing::RowName());

class LsysCrossoverTest : public GeneticsTest {
 protected:
  Random random_{11};
};

class LsysModeTest : public LsysCrossoverTest, public ::testing::WithParamInterface<const char*> {};

// Byte for byte, the child is the parent plus the 35 trailer lines, although the parent file has
// none. This must hold for an unknown mode too.
TEST_P(LsysModeTest, IdenticalParentsGiveTheParentWithATrailer) {
  WorldOptions.LSystemCrossoverMode = GetParam();
  const LsysText parent = SampleLsys(-3);
  WriteText(Path("p"), parent.Text());
  testing::CrossoverLsysFiles(WorldOptions, ChildWorkFile(Population), Path("p"), Path("p"),
                              random_);
  EXPECT_EQ(testing::ReadText(ChildWorkFile(Population)), parent.Text(true));
}

INSTANTIATE_TEST_SUITE_P(Modes, LsysModeTest,
                         ::testing::Values("Whole lines", "Half lines", "Quarter lines",
                                           "Per character", "no such mode"),
                         [](const auto& row) {
                           // GoogleTest allows no blanks in parameter names, so only the letters
                           // are kept: "Half lines" becomes "Halflines".
                           std::string name;
                           for (const char* c = row.param; *c; ++c)
                             if (std::isalpha(static_cast<unsigned char>(*c))) name += *c;
                           return name;
                         });

// A parent without a trailer meets one with it, and the child still gets exactly one: 14 grammar
// lines, 1 table line and 35 trailer lines make 50.
TEST_F(LsysCrossoverTest, FifteenLinesCrossedWithFiftyGiveFifty) {
  WriteText(Path("new"), SampleLsys(5).Text());
  WriteText(Path("bred"), SampleLsys(-5).Text(true));
  testing::CrossoverLsysFiles(WorldOptions, ChildWorkFile(Population), Path("new"), Path("bred"),
                              random_);
  const std::vector<std::string> lines = ReadLines(ChildWorkFile(Population));
  ASSERT_EQ(lines.size(), 50u);
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 15, lines.end()), testing::BredTrailer());
}

// Per character, every position is its own coin: the child is the replay of the coins.
TEST_F(LsysCrossoverTest, PerCharacterFollowsTheCoins) {
  WorldOptions.LSystemCrossoverMode = "Per character";
  LsysText a = SampleLsys(1);
  LsysText b = SampleLsys(2);
  // Moving each letter of b on by one makes the parents differ at every grammar position, for
  // example "ABCD" against "BCDE", so each coin there leaves a visible mark.
  for (std::string& line : b.grammar)
    for (char& c : line) c = static_cast<char>(c + 1);
  WriteText(Path("a"), a.Text());
  WriteText(Path("b"), b.Text());
  testing::CrossoverLsysFiles(WorldOptions, ChildWorkFile(Population), Path("a"), Path("b"),
                              random_);
  // The seed must equal that of random_. Coins are drawn line by line and left to right, then for
  // the table: 200 grammar characters and 64 values take 264 draws.
  Random coins(11);
  LsysText expected = a;
  for (std::size_t line = 0; line < 14; ++line)
    for (std::size_t p = 0; p < expected.grammar[line].size(); ++p)
      if (coins.Below(100) + 1 > 50) expected.grammar[line][p] = b.grammar[line][p];
  // A table value takes one coin as a whole, not one per digit. The odd values are 100 in both
  // parents, but their coins must still be drawn to keep the later ones in step.
  for (std::size_t i = 0; i < 64; ++i)
    if (coins.Below(100) + 1 > 50) expected.values[i] = b.values[i];
  EXPECT_EQ(testing::ReadText(ChildWorkFile(Population)), expected.Text(true));
}

}  // namespace
}  // namespace ravlox
