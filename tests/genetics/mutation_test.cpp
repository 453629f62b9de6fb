/*
 * Checks mutation of matrix and Lsys genotypes: how the rate depends on the generation, what one
 * gene may turn into, and how the child file is rewritten. File tests write a child, run the
 * mutation through the work file and read the child back. Rule tests call the functions for one
 * entry many times with a fixed seed. Where the exact order of draws matters, a second generator
 * with the same seed repeats the rules step by step, so a change in the number or order of draws
 * shows up as a different result.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "file_routines.h"
#include "genetics/lsys_mutation.h"
#include "genetics/matrix_mutation.h"
#include "genetics/mutation_rates.h"
#include "genetics/random_genes.h"
#include "genetics_fixture.h"
#include "support/recording_window.h"
#include "support/row_name.h"

namespace ravlox {
namespace {

using testing::PrintTo;  // rows print as their names

using testing::Entry;
using testing::GeneticsTest;
using testing::MatrixEntries;
using testing::MatrixGenotypeText;
using testing::ReadLines;
using testing::ReadText;
using testing::SampleLsys;
using testing::WriteText;

// A generation and the multiple of the base rates expected in it: 4 at generations 0 and 16, 2 at
// 8 and 24, and 1 at 12.
struct RateRow {
  const char* name;
  int g;
  int factor;
};

class MutationRatesTest : public GeneticsTest, public ::testing::WithParamInterface<RateRow> {};

TEST_P(MutationRatesTest, RatesOfTheGeneration) {
  WorldOptions.m_f_g1 = 30;
  WorldOptions.m_f_g2 = 70;
  const MutationRates rates = MutationRatesFor(WorldOptions, GetParam().g);
  EXPECT_EQ(rates.P1, 30 * GetParam().factor);
  EXPECT_EQ(rates.P2, 70 * GetParam().factor);
}

// With every flag 0 and rcp_bias 100 each mutated flag becomes 1: the count of ones is
// binomial(65536, 4 x m_f_g1 / 10000 x factor); the bound is five standard deviations.
TEST_P(MutationRatesTest, FlagMutationsHappenAtTheRate) {
  WorldOptions.m_f_g1 = 100;
  WorldOptions.m_f_g2 = 0;
  WorldOptions.rcp_bias = 100;
  // All flags start at 0, so each 1 in the result is one mutation. The constant value 5 shows that
  // a value rate of 0 leaves values alone.
  WriteText(ChildWorkFile(Population), MatrixGenotypeText([](int) { return Entry{0, 5}; }));
  testing::RecordingWindow window;
  Random random(static_cast<std::uint64_t>(GetParam().g) + 1);
  testing::MutateMatrixFile(Phase(GetParam().g), ChildWorkFile(Population),
                            MutationWorkFile(Population), window, random);
  EXPECT_EQ(window.pending_events, 65536);
  int ones = 0;
  for (const Entry& e : MatrixEntries(ChildWorkFile(Population))) {
    ones += e.flag;
    ASSERT_EQ(e.value, 5);
  }
  // For factor 4 this gives p = 0.04, a mean of about 2621 and a bound of about 251; for factor 1
  // the mean is about 655 and the bound about 127. The seed is fixed for each row, so the outcome
  // repeats.
  const double p = 100.0 * GetParam().factor / 10000;
  const double mean = 65536 * p;
  const double bound = 5 * std::sqrt(65536 * p * (1 - p));
  EXPECT_NEAR(ones, mean, bound);
}

INSTANTIATE_TEST_SUITE_P(Generations, MutationRatesTest,
                         ::testing::Values(RateRow{"G0", 0, 4}, RateRow{"G16", 16, 4},
                                           RateRow{"G8", 8, 2}, RateRow{"G24", 24, 2},
                                           RateRow{"G12", 12, 1}),
                         testing::RowName());

// Stored rates far beyond the dialog's: the product of four times m_f_g1 must not wrap
// round, so a huge rate mutates every gene and a very negative one none.
struct HugeRate {
  const char* name;
  int stored;
  int expected_ones;
};

class HugeRateTest : public GeneticsTest, public ::testing::WithParamInterface<HugeRate> {};

TEST_P(HugeRateTest, MutatesEveryFlagOrNone) {
  WorldOptions.m_f_g1 = GetParam().stored;
  WorldOptions.m_f_g2 = 0;
  WorldOptions.rcp_bias = 100;
  WriteText(ChildWorkFile(Population), MatrixGenotypeText([](int) { return Entry{0, 5}; }));
  testing::RecordingWindow window;
  Random random(3);
  testing::MutateMatrixFile(Phase(0), ChildWorkFile(Population), MutationWorkFile(Population),
                            window, random);
  int ones = 0;
  for (const Entry& e : MatrixEntries(ChildWorkFile(Population))) ones += e.flag;
  EXPECT_EQ(ones, GetParam().expected_ones);
  // the rate meets every draw of the grammars too, whose top is 8 x 10,000 for the axiom
  EXPECT_EQ(MutationRatesFor(WorldOptions, 0).P1, GetParam().expected_ones > 0 ? 8 * 10000 : 0);
  // Generation 8 has half the multiple of generation 0, yet both end at the same limit, 80000 for
  // the huge rates and 0 for the negative ones.
  EXPECT_EQ(MutationRatesFor(WorldOptions, 8).P1, MutationRatesFor(WorldOptions, 0).P1);
}

// In 32 bits, four times 2147483647 would wrap to -4 and mutate nothing, and four times 2 to the
// 30th would wrap to 0. The smallest int is written as a subtraction because 2147483648 does not
// fit an int.
INSTANTIATE_TEST_SUITE_P(Table, HugeRateTest,
                         ::testing::Values(HugeRate{"Max", 2147483647, 65536},
                                           HugeRate{"TwoToThe30", 1 << 30, 65536},
                                           HugeRate{"Min", -2147483647 - 1, 0},
                                           HugeRate{"MinusTwoToThe30", -(1 << 30), 0}),
                         testing::RowName());

class MatrixMutationTest : public GeneticsTest {
 protected:
  testing::RecordingWindow window_;
  Random random_{5};
};

// Mixes both flags with 0, 100 and hard weights of either sign. For k = 10 the flag is 1 and the
// value 10 - 10 = 0; for k = 7 the flag is 0 and the value 100.
Entry VariedEntry(int k) {
  return {k % 5 == 0 ? 1 : 0, k % 7 == 0 ? 100 : (k % 21) - 10};
}

TEST_F(MatrixMutationTest, ZeroRatesOnlyNormaliseSpacingAndTrailer) {
  WorldOptions.m_f_g1 = 0;
  WorldOptions.m_f_g2 = 0;
  // The input has tabs, bare line feeds and a trailer with two blanks, all of which the rewrite
  // must bring to its own layout although no gene changes.
  WriteText(ChildWorkFile(Population), MatrixGenotypeText(VariedEntry, "\t", "-1  -1", "\n"));
  testing::MutateMatrixFile(Phase(0), ChildWorkFile(Population), MutationWorkFile(Population),
                            window_, random_);
  EXPECT_EQ(ReadText(ChildWorkFile(Population)), MatrixGenotypeText(VariedEntry, "  ", "-1   -1"));
  EXPECT_EQ(ReadText(MutationWorkFile(Population)), ReadText(ChildWorkFile(Population)));
}

TEST_F(MatrixMutationTest, GenerationsOffTheIntervalAreLeftAlone) {
  RunParameters.MutationInterval = 2;
  // Single blanks make a rewrite visible: a mutation pass would turn them into two, even if it
  // changed no gene.
  const std::string text = MatrixGenotypeText(VariedEntry, " ");
  WriteText(ChildWorkFile(Population), text);
  testing::MutateMatrixFile(Phase(3), ChildWorkFile(Population), MutationWorkFile(Population),
                            window_, random_);
  EXPECT_EQ(ReadText(ChildWorkFile(Population)), text);
}

TEST_F(MatrixMutationTest, BiasOneHundredNeverClearsAFlag) {
  WorldOptions.rcp_bias = 100;
  Random random(9);
  for (int i = 0; i < 2000; ++i) {
    int flag = 1, value = 3;
    // A rate of 10000 meets every draw from 1 to 10000, so the flag rule runs each time, while the
    // rate 0 keeps the value rule out.
    MutateMatrixEntry(WorldOptions, RunParameters, flag, value, {10000, 0}, random);
    ASSERT_EQ(flag, 1);
    flag = 0;
    MutateMatrixEntry(WorldOptions, RunParameters, flag, value, {10000, 0}, random);
    ASSERT_EQ(flag, 1);
  }
}

TEST_F(MatrixMutationTest, DrawsInTheOrderOfTheRules) {
  Random random(21), replay(21);
  for (int i = 0; i < 500; ++i) {
    // Six starting entries in turn: each flag with 100, 0 and a hard weight, so that each branch
    // of the replay below is entered.
    int flag = i % 2, value = (i % 3 == 0) ? 100 : (i % 3 == 1 ? 0 : -4);
    const int f0 = flag, v0 = value;
    MutateMatrixEntry(WorldOptions, RunParameters, flag, value, {5000, 5000}, random);
    int f = f0, v = v0;
    if (replay.Below(10000) + 1 <= 5000) {
      if (f == 0) {
        if (replay.Chance(25)) f = 1;
      } else if (replay.Chance(75)) {
        f = 0;
      }
    }
    if (replay.Below(10000) + 1 <= 5000) {
      // Learning values and hard weights follow different rules. A learning value becomes a hard
      // weight or may swap between 0 and 100; a hard weight becomes a learning value or is drawn
      // anew.
      if (v == 0 || v == 100) {
        if (replay.Chance(50)) {
          v = HardWeight(replay);
        } else {
          // Drawn before the value is looked at, so 0 and 100 use up the same number of draws.
          const int s = replay.Below(100) + 1;
          if (v == 100 && s <= 50)
            v = 0;
          else if (v == 0 && s <= 50)
            v = 100;
        }
      } else if (replay.Chance(75)) {
        v = replay.Chance(25) ? 100 : 0;
      } else {
        v = HardWeight(replay);
      }
    }
    ASSERT_EQ(flag, f) << i;
    ASSERT_EQ(value, v) << i;
  }
}

bool IsHardWeight(int v) {
  return v != 0 && v >= -10 && v <= 10;
}

// With every outcome steered to a new hard weight, none of them is 0.
TEST_F(MatrixMutationTest, ValueMutationNeverMakesAHardWeightOfZero) {
  RunParameters.WeightSwitchPercent = 100;
  WorldOptions.rhcp_bias = 100;
  Random random(13);
  // Counts by value + 10, so index 10 stands for 0 and must stay empty while the other 20 fill up.
  // The assertion before the increment keeps the index in range.
  int seen[21] = {};
  for (int i = 0; i < 3000; ++i) {
    int flag = 0, value = (i % 3 == 0) ? 0 : (i % 3 == 1 ? 100 : 7);
    MutateMatrixEntry(WorldOptions, RunParameters, flag, value, {0, 10000}, random);
    ASSERT_TRUE(IsHardWeight(value)) << value;
    ++seen[value + 10];
  }
  for (int v = -10; v <= 10; ++v) EXPECT_EQ(seen[v + 10] > 0, v != 0) << v;
}

TEST_F(MatrixMutationTest, MissingChildFails) {
  EXPECT_THROW(testing::MutateMatrixFile(Phase(0), ChildWorkFile(Population),
                                         MutationWorkFile(Population), window_, random_),
               FileError);
}

class LsysMutationTest : public GeneticsTest {
 protected:
  Random random_{17};
};

TEST_F(LsysMutationTest, ZeroRatesGiveTheFiftyLineLayout) {
  WorldOptions.m_f_g1 = 0;
  WorldOptions.m_f_g2 = 0;
  const testing::LsysText genotype = SampleLsys(-7);
  WriteText(ChildWorkFile(Population), genotype.Text());
  testing::MutateLsysFile(Phase(0), ChildWorkFile(Population), MutationWorkFile(Population),
                          random_);
  // The child is written in one layout of the sample and must come back in the other, with the
  // same genes.
  EXPECT_EQ(ReadText(ChildWorkFile(Population)), genotype.Text(true));
  EXPECT_EQ(ReadLines(ChildWorkFile(Population)).size(), 50u);
}

TEST_F(LsysMutationTest, FullRatesRedrawEverySymbolFromItsAlphabet) {
  WorldOptions.m_f_g1 = 10000;
  WorldOptions.m_f_g2 = 10000;
  WriteText(ChildWorkFile(Population), SampleLsys(3).Text(true));
  testing::MutateLsysFile(Phase(1), ChildWorkFile(Population), MutationWorkFile(Population),
                          random_);
  const std::vector<std::string> lines = ReadLines(ChildWorkFile(Population));
  ASSERT_EQ(lines.size(), 50u);
  const std::string firsts = "AEIMQUa";
  // Two grammars of seven lines each. A redrawn symbol must stay in the alphabet of its line: four
  // letters from A, E, I, M, Q or U, and sixteen from a on the last line.
  for (std::size_t line = 0; line < 14; ++line) {
    const char first = firsts[line % 7];
    const int size = line % 7 == 6 ? 16 : 4;
    ASSERT_EQ(lines[line].size(), line % 7 == 0 ? 4u : 16u);
    for (char c : lines[line]) EXPECT_TRUE(c >= first && c < first + size) << line << ":" << c;
  }
  EXPECT_NE(lines[0], "ABCD\r");
}

// Replays the draws: an r per symbol, redrawn from its alphabet when P >= (8 - line) x r;
// then an r per table value, all above P2 = 0.
TEST_F(LsysMutationTest, SymbolThresholdsFollowTheLineWeights) {
  WorldOptions.m_f_g1 = 10000 / 2;
  WorldOptions.m_f_g2 = 0;
  WriteText(ChildWorkFile(Population), SampleLsys(3).Text());
  testing::MutateLsysFile(Phase(1), ChildWorkFile(Population), MutationWorkFile(Population),
                          random_);
  // Has the seed of random_, which must not have been used before the mutation.
  Random replay(17);
  testing::LsysText expected = SampleLsys(3);
  const std::string firsts = "AEIMQUa";
  for (std::size_t line = 0; line < 14; ++line) {
    // The first seven lines use the rate P1 and the other seven P2, which is 0 here.
    const int p = line < 7 ? 5000 : 0;
    // The weight falls from 8 for the axiom to 2 for the last line. At rate 5000 an axiom symbol
    // is redrawn for r up to 625, a last-line symbol for r up to 2500.
    const double w = 8 - static_cast<double>(line % 7);
    for (char& c : expected.grammar[line]) {
      // Drawn even where the rate is 0 and nothing can change, otherwise the replay would fall out
      // of step.
      const int r = replay.Below(10000) + 1;
      if (p >= w * r)
        c = static_cast<char>(firsts[line % 7] + replay.Below(line % 7 == 6 ? 16 : 4));
    }
  }
  EXPECT_EQ(ReadText(ChildWorkFile(Population)), expected.Text(true));
}

TEST_F(LsysMutationTest, ValueTableMutationNeverMakesAHardWeightOfZero) {
  WorldOptions.rhcp_bias = 100;
  // A hard weight that wrongly took the learning branch would come out as 100 and fail the check.
  WorldOptions.racp_bias = 100;
  Random random(19);
  for (int i = 0; i < 3000; ++i) {
    const int value = (i % 3 == 0) ? 0 : (i % 3 == 1 ? 100 : -2);
    ASSERT_TRUE(IsHardWeight(MutateValueTableEntry(WorldOptions, value, 10000, random)));
  }
}

TEST_F(LsysMutationTest, ValueTableRulesOfTheLsysAlphabet) {
  // rhcp_bias 0: a learning value stays; a hard weight becomes 100 with racp_bias 100
  WorldOptions.rhcp_bias = 0;
  WorldOptions.racp_bias = 100;
  Random random(23);
  for (int i = 0; i < 500; ++i) {
    // Unlike in the matrix rules, 0 and 100 do not swap here, even with racp_bias at 100.
    ASSERT_EQ(MutateValueTableEntry(WorldOptions, 0, 10000, random), 0);
    ASSERT_EQ(MutateValueTableEntry(WorldOptions, 100, 10000, random), 100);
    ASSERT_EQ(MutateValueTableEntry(WorldOptions, 4, 10000, random), 100);
    // A rate of 0 is below every draw, so the entry stays whatever the biases say.
    ASSERT_EQ(MutateValueTableEntry(WorldOptions, 4, 0, random), 4);
  }
}

}  // namespace
}  // namespace ravlox
