// Breeding on worker threads: the same files for any thread count, and children bred in
// memory equal to those crossed and mutated between files.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>

#include "file_routines.h"
#include "genetics/breed_child.h"
#include "genetics/breeding.h"
#include "genetics/genotype_files.h"
#include "genetics/lsys_crossover.h"
#include "genetics/lsys_mutation.h"
#include "genetics/matrix_crossover.h"
#include "genetics/matrix_mutation.h"
#include "genetics_fixture.h"
#include "support/recording_window.h"
#include "support/row_name.h"

namespace ravlox {
namespace {

using testing::PrintTo;  // rows print as their names

using testing::Entry;
using testing::GeneticsTest;
using testing::LsysText;
using testing::MatrixGenotypeText;
using testing::ReadText;
using testing::SampleLsys;
using testing::WriteText;

// Every file breeding writes, by name.
std::map<std::string, std::string> BredFiles(const PopulationValuesRecord& population) {
  // The map is keyed by path, so the results of two runs over one population can be compared file
  // by file. It holds the next genotype file of each child plus the work copy, the child work file
  // and the mutation work file.
  std::map<std::string, std::string> files;
  for (int n = 1; n <= kAnimats; ++n)
    files[NextGenotypeFile(population, n)] = ReadText(NextGenotypeFile(population, n));
  for (const std::string& path :
       {population.PopulationWorkCopy, ChildWorkFile(population), MutationWorkFile(population)})
    files[path] = ReadText(path);
  return files;
}

// standard goes into WorldOptions.UseStandardGeneticAlgorithm and g into Phase, so both ways of
// breeding run on the same parents.
struct SchemeRow {
  const char* name;
  bool standard;
  int g;
};

class ParallelBreedingTest : public GeneticsTest, public ::testing::WithParamInterface<SchemeRow> {
 protected:
  void SetUp() override {
    // The base fixture is set up first, because the lines below change options and write genotype
    // files for the population it provides.
    GeneticsTest::SetUp();
    WorldOptions.GeneticAlphabetType = "Lsys";
    WorldOptions.LSystemCrossoverMode = "Per character";
    // In the unit where 50 is shown as 0.50%, 400 is 4.00%, so mutation has plenty of chances to
    // show a difference between threads.
    WorldOptions.m_f_g1 = 400;
    WorldOptions.m_f_g2 = 400;
    WorldOptions.UseStandardGeneticAlgorithm = GetParam().standard;
    for (int n = 1; n <= kAnimats; ++n) {
      // The argument runs from -5 to 4, and one more value is then overwritten so that animats
      // with the same remainder still differ. Animat 1 gets SampleLsys(-4) with values[1] = -9;
      // animat 11 also gets SampleLsys(-4), but with values[11] = 1.
      LsysText g = SampleLsys(n % 10 - 5);
      g.values[static_cast<std::size_t>(n % 64)] = n % 21 - 10;
      // Every third parent is written with the other setting of Text, so both text forms are read
      // during breeding.
      WriteText(GenotypeFile(Population, n), g.Text(n % 3 == 0));
    }
    // Food is spread over 0 to 100 out of index order: animats 1, 2 and 3 get 37, 74 and 10. Since
    // 101 is prime, a value comes back only after 101 animats.
    for (int n = 1; n <= kAnimats; ++n) animats_[n].FoodEaten = (n * 37) % 101;
  }
  // Each call makes a new Random from seed 99, which leaves the thread count as the intended
  // difference between calls. The checks inside are EXPECT and not ASSERT, because a fatal
  // assertion cannot be used in a function that returns a value.
  std::map<std::string, std::string> Breed(int threads) {
    testing::RecordingWindow window;
    Random random(99);
    BreedNewGeneration(Phase(GetParam().g, threads), animats_, window, random);
    EXPECT_EQ(window.progress_steps, kAnimats);
    // Pending events are handled once more than there are children, whatever the thread count.
    EXPECT_EQ(window.pending_events, kAnimats + 1);
    return BredFiles(Population);
  }

  AnimatRecordTable animats_;
};

TEST_P(ParallelBreedingTest, SameFilesForAnyThreadCount) {
  // The texts are kept in memory because each later Breed writes to the same paths.
  const auto sequential = Breed(1);
  // the work files end with the last child and the last mutated child
  EXPECT_EQ(sequential.at(ChildWorkFile(Population)),
            sequential.at(NextGenotypeFile(Population, kAnimats)));
  EXPECT_EQ(sequential.at(MutationWorkFile(Population)),
            sequential.at(NextGenotypeFile(Population, kAnimats)));
  for (int threads : {2, 7}) {
    const auto parallel = Breed(threads);
    // The first file that differs ends the test, so one wrong draw does not report every child
    // after it. A path absent from the parallel result makes at() throw.
    for (const auto& [path, text] : sequential)
      ASSERT_EQ(parallel.at(path), text) << path << " with " << threads << " threads";
  }
}

// A child that fails stops the workers, and the next genotype files left are those of the
// children before it, as when the children are made one after another.
TEST_P(ParallelBreedingTest, AFailedChildLeavesNoFilesOfLaterChildren) {
  testing::RecordingWindow window;
  Random random(99);
  // the 60th write of breeding is the file of some child near 60
  ArmFileFault(60, ENOSPC);
  // EXPECT_THROW lets the test go on when nothing is thrown, so the fault is disarmed in either
  // case before files are read again.
  EXPECT_THROW(BreedNewGeneration(Phase(GetParam().g, 4), animats_, window, random), FileError);
  DisarmFileFault();
  // Counts the unbroken row of files from child 1 up to the first gap.
  int made = 0;
  while (made < kAnimats && std::filesystem::exists(NextGenotypeFile(Population, made + 1))) ++made;
  // Both bounds are needed: with no file made, or with all of them made, the loops below would say
  // nothing about where breeding stopped.
  EXPECT_GT(made, 0);
  EXPECT_LT(made, kAnimats);
  // A file that was created but never filled would be counted in made, so its text is checked too.
  for (int n = 1; n <= made; ++n)
    EXPECT_FALSE(ReadText(NextGenotypeFile(Population, n)).empty()) << n;
  // With four workers a later child can be finished before an earlier one fails. If made is 57, a
  // file for child 59 must not be left behind.
  for (int n = made + 1; n <= kAnimats; ++n)
    EXPECT_FALSE(std::filesystem::exists(NextGenotypeFile(Population, n))) << n;
}

INSTANTIATE_TEST_SUITE_P(Schemes, ParallelBreedingTest,
                         ::testing::Values(SchemeRow{"Standard", true, 0},
                                           SchemeRow{"Elitist", false, 8}),
                         testing::RowName());

TEST_F(GeneticsTest, WithoutMutationTheMutationWorkFileIsLeftAlone) {
  WorldOptions.GeneticAlphabetType = "Lsys";
  // An interval of 2 together with Phase(1) gives a generation in which no child is mutated.
  RunParameters.MutationInterval = 2;
  for (int n = 1; n <= kAnimats; ++n) WriteText(GenotypeFile(Population, n), SampleLsys(n).Text());
  // This text serves as a marker: any write to the mutation work file during breeding would
  // replace it.
  WriteText(MutationWorkFile(Population), "old\r\n");
  AnimatRecordTable animats;
  for (int n = 1; n <= kAnimats; ++n) animats[n].FoodEaten = n;
  testing::RecordingWindow window;
  Random random(5);
  BreedNewGeneration(Phase(1), animats, window, random);
  EXPECT_EQ(ReadText(MutationWorkFile(Population)), "old\r\n");
  EXPECT_EQ(ReadText(ChildWorkFile(Population)), ReadText(NextGenotypeFile(Population, kAnimats)));
}

struct ChildRow {
  const char* name;
  const char* alphabet;
  ChildPlan::Kind kind;
  // For a cross, a slot above 2 means that the child is mutated as well; the copy kinds use 0.
  int slot;
};

class MadeChildTest : public GeneticsTest, public ::testing::WithParamInterface<ChildRow> {};

// The child bred from a plan is the text that crossing and then mutating between files
// leaves in the ChildWorkFile when they draw from the same stream.
TEST_P(MadeChildTest, EqualsTheFileRoutines) {
  const ChildRow& row = GetParam();
  WorldOptions.GeneticAlphabetType = row.alphabet;
  WorldOptions.m_f_g1 = 300;
  WorldOptions.m_f_g2 = 300;
  WorldOptions.num_cross = 64;
  // The alphabet is turned into a std::string because comparing two const char* would compare
  // addresses.
  const bool lsys = std::string(row.alphabet) == "Lsys";
  if (lsys) {
    WriteText(GenotypeFile(Population, 1), SampleLsys(3).Text());
    WriteText(GenotypeFile(Population, 2), SampleLsys(-4).Text(true));
  } else {
    // The second number of an entry stays within -3 to 3, as k = 8 gives {0, -2}. The other parent
    // holds 100 everywhere, so a crossed entry shows which parent it came from until mutation
    // changes it.
    WriteText(GenotypeFile(Population, 1), MatrixGenotypeText([](int k) {
                return Entry{k % 2, k % 7 - 3};
              }));
    WriteText(GenotypeFile(Population, 2), MatrixGenotypeText(
                                               [](int k) {
                                                 return Entry{k % 5 == 0, 100};
                                               },
                                               "   ", "-1  -1"));
  }
  const int g = 3;
  // Parents 1 and 2 and a fixed seed. The copy kinds take parent 1 and have no use for parent 2.
  const ChildPlan plan{row.kind, 1, 2, row.slot, 1234567};
  TextBuffer scratch;
  MadeChild made;
  BreedChildGenotype(Phase(g), plan, scratch, made);

  testing::RecordingWindow window;
  // One Random seeded from the plan serves both crossover and mutation, so mutation goes on from
  // the draw where crossover stopped. A second Random here would give other mutations than the
  // child in memory has.
  Random random(plan.seed);
  const std::string child = ChildWorkFile(Population);
  bool mutate = row.kind == ChildPlan::Kind::kMutatedCopy;
  if (row.kind == ChildPlan::Kind::kCross) {
    if (lsys)
      testing::CrossoverLsysFiles(WorldOptions, child, GenotypeFile(Population, 1),
                                  GenotypeFile(Population, 2), random);
    else
      testing::CrossoverMatrixFiles(WorldOptions, child, GenotypeFile(Population, 1),
                                    GenotypeFile(Population, 2), window, random);
    // Slot 1 gives a plain cross, while slots 3 and 4 give a mutated one.
    mutate = row.slot > 2;
  } else {
    // Copying takes no draws, so the mutation of a copied child starts at the beginning of the
    // stream.
    WriteTextFile(child, CopyParentGenotype(Population, 1));
  }
  if (mutate && lsys)
    testing::MutateLsysFile(Phase(g), child, MutationWorkFile(Population), random);
  if (mutate && !lsys)
    testing::MutateMatrixFile(Phase(g), child, MutationWorkFile(Population), window, random);
  EXPECT_EQ(made.text, ReadText(child));
  // The flag is checked apart from the text, since a mutation pass that happens to change nothing
  // leaves equal text.
  EXPECT_EQ(made.mutated, row.kind == ChildPlan::Kind::kMutatedCopy || row.slot > 2);
}

// The cross rows lie on both sides of the slot > 2 rule, with slot 1 below it and slots 3 and 4
// above it.
INSTANTIATE_TEST_SUITE_P(
    Kinds, MadeChildTest,
    ::testing::Values(ChildRow{"LsysCross", "Lsys", ChildPlan::Kind::kCross, 1},
                      ChildRow{"LsysMutatedCross", "Lsys", ChildPlan::Kind::kCross, 4},
                      ChildRow{"LsysCopy", "Lsys", ChildPlan::Kind::kCopy, 0},
                      ChildRow{"LsysMutatedCopy", "Lsys", ChildPlan::Kind::kMutatedCopy, 0},
                      ChildRow{"MatrixMutatedCross", "Matrix", ChildPlan::Kind::kCross, 3},
                      ChildRow{"MatrixMutatedCopy", "Matrix", ChildPlan::Kind::kMutatedCopy, 0}),
    testing::RowName());

}  // namespace
}  // namespace ravlox

namespace ravlox {
namespace {

// Parents that cannot be kept in the compact form: their children are crossed from the
// files, with the same text or the same error.
struct ParentRow {
  const char* name;
  // One of the words plain, many, missing and bad. The test body chooses the genotype text by it.
  const char* second_parent;  // the text of parent 2
};

// The pairs repeat only after 300 entries, so there can be 300 different ones, against 14 for the
// k % 2 and k % 7 pattern used elsewhere.
std::string ManyPairsParent() {
  return MatrixGenotypeText([](int k) { return Entry{k % 2, k % 300}; });
}

std::string BadEntryParent() {
  std::string text = MatrixGenotypeText([](int k) { return Entry{k % 2, k % 7 - 3}; });
  // The search finds the line of an entry {1, 3}, such as k = 13, where 13 % 2 is 1 and 13 % 7 - 3
  // is 3. Adding 2 steps over the line break, so the 1 becomes x and the line reads "x  3". The
  // pattern must keep producing that entry.
  text.replace(text.find("\r\n1  3\r\n") + 2, 1, "x");
  return text;
}

class MatrixParentsTest : public GeneticsTest, public ::testing::WithParamInterface<ParentRow> {};

TEST_P(MatrixParentsTest, GiveTheChildOrErrorOfTheFiles) {
  WorldOptions.GeneticAlphabetType = "Matrix";
  WorldOptions.m_f_g1 = 300;
  WorldOptions.m_f_g2 = 300;
  WorldOptions.num_cross = 0;  // a coin per entry: both parents are read everywhere
  const std::string second = GetParam().second_parent;
  WriteText(GenotypeFile(Population, 1), MatrixGenotypeText([](int k) {
              return Entry{k % 3 == 0, k % 21 - 10};
            }));
  // For "missing" none of these conditions holds, so parent 2 has no file at all.
  if (second == "many") WriteText(GenotypeFile(Population, 2), ManyPairsParent());
  if (second == "bad") WriteText(GenotypeFile(Population, 2), BadEntryParent());
  if (second == "plain")
    WriteText(GenotypeFile(Population, 2), MatrixGenotypeText([](int k) {
                return Entry{k % 5 == 0, 100};
              }));
  // Slot 1 is crossed only and slot 4 is mutated too, so the draws left after crossover are
  // compared as well.
  for (int slot : {1, 4}) {
    const ChildPlan plan{ChildPlan::Kind::kCross, 1, 2, slot, 99};
    TextBuffer scratch;
    MadeChild from_files, from_parents;
    std::string files_error, parents_error;
    // An empty message stands for success, which lets the two ways be compared by their strings
    // alone.
    try {
      BreedChildGenotype(Phase(3), plan, scratch, from_files);
    } catch (const FileError& e) {
      files_error = e.what();
    }
    // A new MatrixParents for each slot keeps the second round from using what the first one read.
    // It is built outside the try, so a missing or bad parent has to be reported by
    // BreedChildGenotype.
    MatrixParents parents(Population);
    try {
      BreedChildGenotype(Phase(3), plan, scratch, from_parents, &parents);
    } catch (const FileError& e) {
      parents_error = e.what();
    }
    EXPECT_EQ(parents_error, files_error) << "slot " << slot;
    EXPECT_EQ(from_parents.text, from_files.text) << "slot " << slot;
    EXPECT_EQ(from_parents.mutated, from_files.mutated) << "slot " << slot;
    // Without this, a plain parent that failed with the same error both ways would pass the
    // comparisons above.
    EXPECT_EQ(second == "bad" || second == "missing", !files_error.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Parents, MatrixParentsTest,
                         ::testing::Values(ParentRow{"Plain", "plain"},
                                           ParentRow{"ManyPairs", "many"},
                                           ParentRow{"MissingFile", "missing"},
                                           ParentRow{"BadEntry", "bad"}),
                         testing::RowName());

}  // namespace
}  // namespace ravlox
