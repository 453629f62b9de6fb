/*
 * Checks how a generation's scores become the next generation's files. RankAnimats orders the
 * animats by food; BreedNewGeneration takes parents and partners by rank and writes each child to
 * its own genotype file and to the population work copy, while the current files have to stay as
 * they were. BreedingTest fills each parent's value table with the parent's own number, so a
 * child's table reveals where it came from. The random generators have fixed seeds, which makes
 * the draws repeatable.
 */
#include "genetics/breeding.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <set>

#include "file_routines.h"
#include "genetics/breed_child.h"
#include "genetics/genotype_files.h"
#include "genetics/matrix_crossover.h"
#include "genetics/matrix_mutation.h"
#include "genetics/work_copy_room.h"
#include "genetics_fixture.h"
#include "platform/text_reader.h"
#include "support/recording_window.h"
#include "support/row_name.h"

namespace ravlox {
namespace {

using testing::PrintTo;  // rows print as their names

using testing::Entry;
using testing::GeneticsTest;
using testing::LsysText;
using testing::MatrixGenotypeText;
using testing::ReadLines;
using testing::ReadText;
using testing::SampleLsys;
using testing::WriteText;

struct RankRow {
  const char* name;
  std::map<int, int> food;  // animat -> FoodEaten, the others 0
  std::vector<int> first_ranks;
};

class RankingTest : public ::testing::TestWithParam<RankRow> {};

// Ranks count from 1, so ranks[0] is skipped. The 240 distinct entries show that no animat is
// ranked twice, and the last loop shows that ranking leaves the scores themselves alone.
TEST_P(RankingTest, RanksByFoodThenAnimatNumber) {
  AnimatRecordTable animats;
  for (int n = 1; n <= 240; ++n) animats[n].FoodEaten = 0;
  for (auto [n, food] : GetParam().food) animats[n].FoodEaten = food;
  const RankList ranks = RankAnimats(animats);
  const std::vector<int>& first = GetParam().first_ranks;
  for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(ranks[i + 1], first[i]) << i + 1;
  std::set<int> all(ranks.begin() + 1, ranks.end());
  EXPECT_EQ(all.size(), 240u);
  EXPECT_EQ(*all.begin(), 1);
  for (int n = 1; n <= 240; ++n) {
    const auto it = GetParam().food.find(n);
    EXPECT_EQ(animats[n].FoodEaten, it == GetParam().food.end() ? 0 : it->second);
  }
}

// In TiedBest, animats 4 and 9 share 50 and the lower number goes first; then comes 200 with 7,
// then the zeros from animat 1 on.
INSTANTIATE_TEST_SUITE_P(
    Scores, RankingTest,
    ::testing::Values(RankRow{"AllEqual", {}, {1, 2, 3, 4, 5}},
                      RankRow{"TiedBest", {{9, 50}, {4, 50}, {200, 7}}, {4, 9, 200, 1, 2}},
                      RankRow{"LastIsBest", {{240, 1}}, {240, 1, 2}},
                      RankRow{"Descending", {{3, 3}, {2, 2}, {1, 1}}, {3, 2, 1, 4}}),
    testing::RowName());

// The parent has rank 1, so the partner may be any rank from 2 to the slot's limit, which makes
// PartnerRankRange(slot) - 1 values. Each of them has to turn up within the 4000 draws.
TEST(PartnerRankTest, NeverTheParentAndWithinTheSlotRange) {
  Random random(31);
  for (int slot = 1; slot <= 4; ++slot) {
    std::set<int> seen;
    for (int i = 0; i < 4000; ++i) {
      const int v = DrawPartnerRank(1, slot, random);
      ASSERT_NE(v, 1);
      ASSERT_GE(v, 2);
      ASSERT_LE(v, PartnerRankRange(slot));
      seen.insert(v);
    }
    EXPECT_EQ(static_cast<int>(seen.size()), PartnerRankRange(slot) - 1);
  }
}

// An Lsys population whose animat n carries n in every value-table entry, so that a child's
// table shows its parents under "Whole lines" crossover.
class BreedingTest : public GeneticsTest {
 protected:
  void SetUp() override {
    GeneticsTest::SetUp();
    WorldOptions.GeneticAlphabetType = "Lsys";
    WorldOptions.LSystemCrossoverMode = "Whole lines";
    // Both at 0 keep mutation out of the value tables, where a changed number could not be traced
    // to a parent.
    WorldOptions.m_f_g1 = 0;
    WorldOptions.m_f_g2 = 0;
    Population.PopulationName = "herd";
    for (int n = 1; n <= 240; ++n) {
      LsysText g = SampleLsys(n);
      for (int& v : g.values) v = n;
      WriteText(GenotypeFile(Population, n), g.Text(n % 2 == 0));
    }
    // scores make rank r the animat (r * 7) mod 240 + 1
    for (int r = 1; r <= 240; ++r) {
      // Scores fall from 999 to 760 without a tie, so the ranking is fully determined. SavedFood
      // starts at -5, a value that shows whether breeding has filled it.
      animats_[AnimatOfRank(r)].FoodEaten = 1000 - r;
      animats_[AnimatOfRank(r)].SavedFood = -5;
    }
  }
  // 7 and 240 have no common factor, so ranks 1 to 240 reach each animat once: rank 1 is animat 8,
  // rank 35 is animat 6.
  static int AnimatOfRank(int r) { return (r * 7) % 240 + 1; }
  // The animats whose numbers a child's value table holds.
  std::set<int> TableAnimats(int c) {
    const std::vector<std::string> lines = ReadLines(NextGenotypeFile(Population, c));
    EXPECT_EQ(lines.size(), 50u);
    // The 15th line holds the 64 table values. The set has one member if they come from a single
    // parent and two if the lines of two were mixed.
    TextReader table(lines.at(14), "table");
    std::set<int> found;
    for (int i = 0; i < 64; ++i) found.insert(table.ReadInt());
    return found;
  }

  AnimatRecordTable animats_;
  testing::RecordingWindow window_;
  Random random_{41};
};

TEST_F(BreedingTest, StandardSchemeChoosesParentsByRank) {
  const std::string old_population = "[Main]\r\nkeep\r\n";
  WriteText(Population.PopulationFile, old_population);
  BreedNewGeneration(Phase(7), animats_, window_, random_);
  EXPECT_EQ(window_.captions.back(), "Ravlox - herd - Breeding new generation 8");
  EXPECT_EQ(window_.memo2, (std::vector<std::string>{"----------------------------",
                                                     "Generating animats for generation : 8",
                                                     "Using Standard Genetic Algorithm"}));
  EXPECT_EQ(window_.progress_steps, 240);
  EXPECT_EQ(window_.pending_events, 241);
  std::map<int, int> rank_of;
  for (int r = 1; r <= 240; ++r) rank_of[AnimatOfRank(r)] = r;
  for (int c = 1; c <= 240; ++c) {
    // Ranks 1 to 60 have four children each: child 7 has parent rank 10 / 4 = 2 and slot 6 % 4 + 1
    // = 3.
    const int parent_rank = (c + 3) / 4;
    const int slot = (c - 1) % 4 + 1;
    for (int n : TableAnimats(c)) {
      const int rank = rank_of.at(n);
      // A number that is not the parent's must be the partner's, whose rank is bounded by the
      // slot.
      if (rank == parent_rank) continue;
      EXPECT_LE(rank, PartnerRankRange(slot)) << "child " << c;
      EXPECT_LE(rank, 200);
    }
  }
  for (int r = 1; r <= 240; ++r) {
    EXPECT_EQ(animats_[AnimatOfRank(r)].FoodEaten, 1000 - r);
    // Breeding copies FoodEaten into SavedFood and leaves FoodEaten as it was.
    EXPECT_EQ(animats_[AnimatOfRank(r)].SavedFood, 1000 - r);
  }
  EXPECT_EQ(ReadText(Population.PopulationFile), old_population);
  for (int n = 1; n <= 240; ++n) {
    LsysText g = SampleLsys(n);
    for (int& v : g.values) v = n;
    ASSERT_EQ(ReadText(GenotypeFile(Population, n)), g.Text(n % 2 == 0));
  }
}

TEST_F(BreedingTest, BredPopulationFileLayout) {
  BreedNewGeneration(Phase(0), animats_, window_, random_);
  const std::vector<std::string> lines = ReadLines(Population.PopulationWorkCopy);
  // Four header lines, then 52 per child: its section line, the 50 genotype lines and a blank.
  // Child 2 thus starts at 4 + 52 = 56.
  ASSERT_EQ(lines.size(), 4u + 240 * 52);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 5),
            (std::vector<std::string>{"[Main]", "PopulationName=herd", "PopulationGeneration=1",
                                      "GeneticAlphabetType=Lsys", "[Herbivore 1]"}));
  for (int c = 1; c <= 240; ++c) {
    const std::size_t at = 4 + 52 * static_cast<std::size_t>(c - 1);
    ASSERT_EQ(lines[at], "[Herbivore " + std::to_string(c) + "]");
    const std::vector<std::string> genotype = ReadLines(NextGenotypeFile(Population, c));
    ASSERT_EQ(std::vector<std::string>(lines.begin() + static_cast<long>(at) + 1,
                                       lines.begin() + static_cast<long>(at) + 51),
              genotype);
    ASSERT_EQ(lines[at + 51], "");
  }
}

// What stands at the room's name before breeding: the work copy, a second name of the
// population file, is replaced by the room only where it is the empty file made for it.
struct TakenRoomRow {
  const char* name;
  const char* room;  // the room's text, or none
  bool taken;
};

// BreedingTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class TakenRoomTest : public BreedingTest, public ::testing::WithParamInterface<TakenRoomRow> {
 protected:
  static ino_t Inode(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_ino;
  }
};

TEST_P(TakenRoomTest, OnlyTheEmptyRoomBecomesTheWorkCopy) {
  const std::string old_population = "[Main]\r\nkeep\r\n";
  WriteText(Population.PopulationFile, old_population);
  // Where the two names share one file, writing into the work copy in place would change the
  // population file as well. The comparison after breeding guards against that.
  LinkOrCopyFile(Population.PopulationFile, Population.PopulationWorkCopy);
  const std::string room = WorkCopyRoomFile(Population.PopulationWorkCopy);
  if (GetParam().room) WriteText(room, GetParam().room);
  const ino_t room_inode = GetParam().room ? Inode(room) : 0;
  BreedNewGeneration(Phase(0), animats_, window_, random_);
  EXPECT_EQ(ReadText(Population.PopulationFile), old_population);
  const std::vector<std::string> lines = ReadLines(Population.PopulationWorkCopy);
  ASSERT_EQ(lines.size(), 4u + 240 * 52);
  EXPECT_EQ(lines[0], "[Main]");
  // a stale room taken would stand before [Main]
  if (GetParam().taken) {
    // The inode tells the room itself, moved to the work copy's name, from a new file with the
    // same text.
    EXPECT_EQ(Inode(Population.PopulationWorkCopy), room_inode);
  }
  EXPECT_FALSE(std::filesystem::exists(room));
}

INSTANTIATE_TEST_SUITE_P(Rooms, TakenRoomTest,
                         ::testing::Values(TakenRoomRow{"None", nullptr, false},
                                           TakenRoomRow{"Empty", "", true},
                                           TakenRoomRow{"Stale", "[Herbivore 1]\r\n", false}),
                         testing::RowName());

TEST_F(BreedingTest, ElitistSchemeKeepsTheTwoBestUnchanged) {
  WorldOptions.UseStandardGeneticAlgorithm = false;
  WorldOptions.m_f_g1 = 2000;
  WorldOptions.m_f_g2 = 2000;
  // the best animat's genotype file in a layout of its own (LF ends, text after the symbols,
  // wide blanks), to be copied byte for byte
  std::string best;
  const LsysText sample = SampleLsys(AnimatOfRank(1));
  for (const std::string& line : sample.grammar) best += line + " more\n";
  for (int i = 0; i < 64; ++i) best += std::to_string(AnimatOfRank(1)) + "   ";
  best += "\n";
  WriteText(GenotypeFile(Population, AnimatOfRank(1)), best);
  BreedNewGeneration(Phase(3), animats_, window_, random_);
  EXPECT_EQ(window_.memo2.back(), "Using Elitist Genetic Algorithm.");
  // Children 1 and 3 are the copies of ranks 1 and 2. A copy made by parsing and rewriting the
  // genotype would lose the odd layout and fail here.
  EXPECT_EQ(ReadText(NextGenotypeFile(Population, 1)), best);
  EXPECT_EQ(ReadText(NextGenotypeFile(Population, 3)),
            ReadText(GenotypeFile(Population, AnimatOfRank(2))));
  EXPECT_EQ(ReadLines(NextGenotypeFile(Population, 2)).size(), 50u);
  EXPECT_NE(ReadText(NextGenotypeFile(Population, 4)), ReadText(NextGenotypeFile(Population, 3)));
  EXPECT_EQ(window_.progress_steps, 240);
  // children 5..240 are four each of ranks 1..59; the unmutated ones show their parents
  std::map<int, int> rank_of;
  for (int r = 1; r <= 240; ++r) rank_of[AnimatOfRank(r)] = r;
  for (int c = 5; c <= 240; ++c) {
    const int slot = (c - 5) % 4 + 1;
    // With m_f_g1 and m_f_g2 at 2000, the tables of slots 3 and 4 may hold numbers that belong to
    // no parent.
    if (slot > 2) continue;  // mutated
    // Child 8 still gives 7 / 4 = 1, and child 9 gives 8 / 4 = 2, the first child of rank 2.
    const int parent_rank = (c - 1) / 4;
    for (int n : TableAnimats(c)) {
      const int rank = rank_of.at(n);
      EXPECT_TRUE(rank == parent_rank || rank <= 80) << c;
    }
  }
}

TEST_F(BreedingTest, MissingParentEndsBreedingWithoutTouchingTheGeneration) {
  // Rank 1 is the parent of the first children, so breeding cannot do without this file.
  DeleteFile(GenotypeFile(Population, AnimatOfRank(1)));
  WriteText(Population.PopulationFile, "[Main]\r\n");
  EXPECT_THROW(BreedNewGeneration(Phase(0), animats_, window_, random_), FileError);
  EXPECT_EQ(ReadText(Population.PopulationFile), "[Main]\r\n");
}

// One Matrix child of slot 4: crossed, mutated and filed.
TEST_F(GeneticsTest, BredMatrixChildHas65572Lines) {
  WorldOptions.GeneticAlphabetType = "Matrix";
  WriteText(GenotypeFile(Population, 1), MatrixGenotypeText([](int k) { return Entry{k % 2, 3}; }));
  WriteText(GenotypeFile(Population, 2), MatrixGenotypeText([](int k) {
              return Entry{k % 3 == 0, 100};
            }));
  // StoreChildGenotype adds the child behind what the work copy already holds, so the file is
  // given its first line here.
  WriteText(Population.PopulationWorkCopy, "[Main]\r\n");
  testing::RecordingWindow window;
  Random random(3);
  // Crossover writes the child work file, mutation changes it with the help of a second work file,
  // and storing files the result as child 1, so the three steps have to run in this order.
  testing::CrossoverMatrixFiles(WorldOptions, ChildWorkFile(Population),
                                GenotypeFile(Population, 1), GenotypeFile(Population, 2), window,
                                random);
  testing::MutateMatrixFile(Phase(0), ChildWorkFile(Population), MutationWorkFile(Population),
                            window, random);
  StoreChildGenotype(Population, ChildWorkFile(Population), 1);
  EXPECT_EQ(ReadLines(NextGenotypeFile(Population, 1)).size(), 65572u);
  const std::vector<std::string> population = ReadLines(Population.PopulationWorkCopy);
  // [Main], then the section line with its 65572 genotype lines, then a blank: 65575 lines in all.
  ASSERT_EQ(population.size(), 1u + 65573 + 1);
  EXPECT_EQ(population[1], "[Herbivore 1]");
  EXPECT_EQ(population[65539], "-1   -1");
  EXPECT_EQ(population.back(), "");
  // 128 crossover segments, then one per mutated entry
  EXPECT_EQ(window.pending_events, 128 + 65536);
}

}  // namespace
}  // namespace ravlox
