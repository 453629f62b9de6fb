/*
 * Checks how first genotypes are drawn and written, for the matrix alphabet and for the Lsys one.
 * Random draws are tested by the range of the results or by a second generator with the same seed;
 * the layered connection rules are tested directly through LayeredEntryRule and then in a written
 * file. WriteInitialPopulation is run with small callbacks to check the file frame, the log and
 * the progress calls, and CreateLsysPopulation is run in full. The last test expands a hand-made
 * grammar pair whose 65536 entries can be worked out in advance.
 */
#include "genetics/initial_population.h"

#include <gtest/gtest.h>

#include <set>

#include "brain/lsys_development.h"
#include "genetics/genotype_format.h"
#include "genetics/matrix_lsg_genotype.h"
#include "genetics/random_genes.h"
#include "genetics/random_lsys_genotype.h"
#include "genetics/random_matrix_genotype.h"
#include "genetics_fixture.h"
#include "platform/text_reader.h"
#include "support/recording_window.h"
#include "support/row_name.h"

namespace ravlox {
namespace {

using testing::PrintTo;  // rows print as their names

using testing::Entry;
using testing::GeneticsTest;
using testing::MatrixEntries;
using testing::ReadLines;
using testing::ReadText;

// One setting of the three percentages with the predicates that every flag and every value drawn
// under it must satisfy.
struct SettingsRow {
  const char* name;
  int init_cp, init_hcp, init_acp;
  bool (*flag_ok)(int);
  bool (*value_ok)(int);
};

bool AnyFlag(int f) {
  return f == 0 || f == 1;
}
bool OnlyZero(int f) {
  return f == 0;
}
// Takes in the learning values 0 and 100 as well as the hard weights from -10 to 10.
bool AnyValue(int v) {
  return v >= -10 && v <= 10 ? true : v == 100;
}
bool HardOnly(int v) {
  return v != 0 && v >= -10 && v <= 10;
}
bool OnlyHundred(int v) {
  return v == 100;
}
bool LearningOnly(int v) {
  return v == 0 || v == 100;
}

class AllRandomGenotypeTest : public GeneticsTest,
                              public ::testing::WithParamInterface<SettingsRow> {};

TEST_P(AllRandomGenotypeTest, EntriesFollowTheSettings) {
  const SettingsRow row = GetParam();
  WorldOptions.init_cp = row.init_cp;
  WorldOptions.init_hcp = row.init_hcp;
  WorldOptions.init_acp = row.init_acp;
  Random random(1);
  {
    // The writer is closed and gone before MatrixEntries opens the same file.
    TextWriter out(Path("g"));
    WriteAllRandomMatrixGenotype(WorldOptions, out, random);
    out.Close();
  }
  const std::vector<Entry> entries = MatrixEntries(Path("g"), "-1  -1");
  ASSERT_EQ(entries.size(), 65536u);
  std::set<int> values;
  for (const Entry& e : entries) {
    ASSERT_TRUE(row.flag_ok(e.flag)) << e.flag;
    ASSERT_TRUE(row.value_ok(e.value)) << e.value;
    values.insert(e.value);
  }
  // Comparing the function pointer picks out the row where only hard weights occur. All of -10 to
  // 10 except 0 must turn up, which makes 20 different values, so a range that is too narrow fails
  // as well as one that is too wide.
  if (row.value_ok == HardOnly) {
    EXPECT_EQ(values.size(), 20u);
  }
}

// A draw from 1 to 100 succeeds when it does not exceed the percentage, so 0 never succeeds and
// 100 always does. The value is a hard weight under init_hcp; otherwise it is 100 under init_acp,
// and 0 if that fails too. With init_hcp 0 and init_acp 100 each value is therefore 100, while 0
// and 50 leave a mix of 0 and 100.
INSTANTIATE_TEST_SUITE_P(
    Settings, AllRandomGenotypeTest,
    ::testing::Values(SettingsRow{"Defaults", 10, 20, 20, AnyFlag, AnyValue},
                      SettingsRow{"NoConnections", 0, 20, 20, OnlyZero, AnyValue},
                      SettingsRow{"OnlyHardWeights", 10, 100, 20, AnyFlag, HardOnly},
                      SettingsRow{"OnlyAdultLearning", 10, 0, 100, AnyFlag, OnlyHundred},
                      SettingsRow{"NoHardWeights", 10, 0, 50, AnyFlag, LearningOnly}),
    testing::RowName());

TEST(RandomGenesTest, DrawsFlagThenValueInOrder) {
  const WorldOptionsRecord WorldOptions;
  // Equal seeds give equal streams, so replay must take exactly the draws the tested functions
  // take, in the same order. One draw more or less would shift everything after it.
  Random random(4), replay(4);
  for (int i = 0; i < 1000; ++i) {
    const int flag = RandomConnectionFlag(WorldOptions, random);
    const int value = RandomConnectionValue(WorldOptions, random);
    EXPECT_EQ(flag, replay.Below(100) + 1 <= 10 ? 1 : 0);
    int expected = 0;
    // The second percentage draw is made only when the first one fails; a hard weight takes its
    // own draws through HardWeight instead.
    if (replay.Below(100) + 1 <= 20) {
      expected = HardWeight(replay);
    } else {
      expected = replay.Below(100) + 1 <= 20 ? 100 : 0;
    }
    ASSERT_EQ(value, expected);
  }
}

// The sources k (1..78) that rule tables connect with a fixed flag 1 into neuron j.
std::set<int> FixedSources(const ConnectivitySwitches& s, int j) {
  // Goes through all 256 sources, so a fixed 1 outside the expected neighbours also breaks the set
  // comparison.
  std::set<int> sources;
  for (int k = 1; k <= 256; ++k)
    if (LayeredEntryRule(s, j, k).flag == FlagRule::kOne) sources.insert(k);
  return sources;
}

// The expected sources centre on j - 26 and wrap round inside the 26 neurons of the block below.
// Neuron 27 centres on input 1 and so takes 26, 1 and 2; neuron 78 centres on 52 and takes 51, 52
// and 27.
struct NeighbourRow {
  const char* name;
  const char* connectivity;
  int j;
  std::set<int> sources;
};

class SparseNeighbourhoodTest : public ::testing::TestWithParam<NeighbourRow> {};

TEST_P(SparseNeighbourhoodTest, ConnectsTheThreeCircularNeighbours) {
  const NeighbourRow row = GetParam();
  const WorldOptionsRecord WorldOptions;
  const ConnectivitySwitches s =
      ConnectivityFromName(WorldOptions, RunParametersRecord{}, row.connectivity);
  EXPECT_EQ(FixedSources(s, row.j), row.sources);
  // the other entries of the layer's input block are fixed 0 with value 0
  const int low = row.j <= 52 ? 1 : 27;
  // Covers inputs 1 to 26 for the first layer and neurons 27 to 52 for the second.
  for (int k = low; k < low + 26; ++k) {
    const EntryRule rule = LayeredEntryRule(s, row.j, k);
    EXPECT_NE(rule.flag, FlagRule::kRandom);
    EXPECT_FALSE(rule.random_value);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Neurons, SparseNeighbourhoodTest,
    ::testing::Values(NeighbourRow{"Neuron27", "OneLayerSparse", 27, {26, 1, 2}},
                      NeighbourRow{"Neuron52", "OneLayerSparse", 52, {25, 26, 1}},
                      NeighbourRow{"Neuron40", "TwoLayerSparse", 40, {13, 14, 15}},
                      NeighbourRow{"Neuron53", "TwoLayerSparse", 53, {52, 27, 28}},
                      NeighbourRow{"Neuron78", "TwoLayerSparse", 78, {51, 52, 27}}),
    testing::RowName());

// One entry, from source k into neuron j, with the rule expected for it. The flag and the value
// are separate: a feedback entry has a random flag but no random value.
struct RuleRow {
  const char* name;
  const char* connectivity;
  bool lateral;
  int j, k;
  FlagRule flag;
  bool random_value;
};

class LayeredRuleTest : public ::testing::TestWithParam<RuleRow> {};

TEST_P(LayeredRuleTest, FirstMatchingRule) {
  const RuleRow row = GetParam();
  WorldOptionsRecord WorldOptions;
  // Must be set before the switches are built, because LayeredEntryRule sees only the switches and
  // not the options.
  WorldOptions.LayerLateralConnections = row.lateral;
  const EntryRule rule = LayeredEntryRule(
      ConnectivityFromName(WorldOptions, RunParametersRecord{}, row.connectivity), row.j, row.k);
  EXPECT_EQ(rule.flag, row.flag);
  EXPECT_EQ(rule.random_value, row.random_value);
}

constexpr FlagRule kZero = FlagRule::kZero;
constexpr FlagRule kOne = FlagRule::kOne;
constexpr FlagRule kRand = FlagRule::kRandom;

// Rows that differ in one setting show what a rule depends on: 40 into 60 is fixed 1 under
// TwoLayer but random under OneLayer, and 30 from 31 under OneLayerSparse is fixed 0 with lateral
// connections on and random with them off. The lateral rule also holds for neurons 53 to 78 when
// the name is OneLayer.
INSTANTIATE_TEST_SUITE_P(
    Rules, LayeredRuleTest,
    ::testing::Values(
        RuleRow{"N1LayerFromInputs", "OneLayer", false, 30, 5, kOne, false},
        RuleRow{"N2SecondLayer", "TwoLayer", false, 60, 40, kOne, false},
        RuleRow{"N2NotInOneLayer", "OneLayer", false, 60, 40, kRand, true},
        RuleRow{"N3FeedbackFlagOnly", "TwoLayer", false, 30, 60, kRand, false},
        RuleRow{"S3FeedbackFlagOnly", "TwoLayerSparse", false, 30, 60, kRand, false},
        RuleRow{"N4Lateral", "OneLayer", true, 30, 31, kOne, false},
        RuleRow{"N5LateralUnderOneLayer", "OneLayer", true, 60, 61, kOne, false},
        RuleRow{"S4SparseNoLateral", "OneLayerSparse", true, 30, 31, kZero, false},
        RuleRow{"S7SparseLateralClear", "OneLayerSparse", false, 30, 31, kRand, true},
        RuleRow{"N6OutputsFromLayer2", "OneLayerAndOutput", false, 251, 60, kOne, false},
        RuleRow{"N7NoOutputsFromLayer1", "TwoLayerAndOutput", false, 256, 30, kZero, false},
        RuleRow{"S6NoMotorLinks", "TwoLayerSparse", false, 253, 70, kZero, false},
        RuleRow{"N8Elsewhere", "TwoLayer", false, 100, 200, kRand, true},
        RuleRow{"UnlistedLateral1", "Random", true, 27, 52, kOne, false},
        RuleRow{"UnlistedLateral2", "Random", true, 78, 53, kOne, false},
        RuleRow{"UnlistedNoOutputLinks", "Random", true, 251, 53, kZero, false},
        RuleRow{"UnlistedInputsRandom", "Random", true, 30, 3, kRand, true},
        RuleRow{"UnlistedNoLateral", "Random", false, 30, 31, kRand, true}),
    testing::RowName());

class CreatorTest : public GeneticsTest {
 protected:
  testing::RecordingWindow window_;
};

TEST_F(CreatorTest, LayeredGenotypeWritesTheRules) {
  WorldOptions.LayerLateralConnections = true;
  WorldOptions.init_cp = 50;
  Random random(2);
  {
    TextWriter out(Path("g"));
    // An unknown connectivity name must still give the lateral blocks and the cleared output
    // links, here because lateral connections are on.
    WriteLayeredMatrixGenotype(
        WorldOptions, out, ConnectivityFromName(WorldOptions, RunParameters, "NoSuchType"), random);
    out.Close();
  }
  const std::vector<Entry> entries = MatrixEntries(Path("g"), "-1  -1");
  ASSERT_EQ(entries.size(), 65536u);
  // Entries lie in order of j and then k, both counted from 1, so at(27, 27) reads index 26 * 256
  // + 26 = 6682.
  auto at = [&](int j, int k) { return entries[static_cast<std::size_t>((j - 1) * 256 + k - 1)]; };
  for (int j = 27; j <= 52; ++j)
    for (int k = 27; k <= 52; ++k) ASSERT_EQ(at(j, k), (Entry{1, 0}));
  for (int j = 53; j <= 78; ++j)
    for (int k = 53; k <= 78; ++k) ASSERT_EQ(at(j, k), (Entry{1, 0}));
  for (int j = 251; j <= 256; ++j)
    for (int k = 27; k <= 78; ++k) ASSERT_EQ(at(j, k), (Entry{0, 0}));
  int random_ones = 0;
  for (int k = 1; k <= 256; ++k) random_ones += at(100, k).flag;
  // Neuron 100 is outside the fixed blocks. With init_cp 50 about 128 ones are expected, so the
  // wide bounds only rule out a constant row.
  EXPECT_GT(random_ones, 0);
  EXPECT_LT(random_ones, 256);
}

TEST_F(CreatorTest, FrameStepsAndProcessesEvents) {
  WriteInitialPopulation(Population, window_, "x", GeneticAlphabet::kMatrix,
                         CreatorProgress::kStepAndEvents, [](TextWriter&, int) {});
  EXPECT_EQ(window_.progress_steps, 240);
  EXPECT_EQ(window_.pending_events, 240);
}

TEST_F(CreatorTest, FrameLogsWritesMainLinesAndSteps) {
  Population.PopulationName = "Herd";
  WriteInitialPopulation(Population, window_, "  first", GeneticAlphabet::kMatrix,
                         CreatorProgress::kStep, [](TextWriter& out, int n) {
                           out.WriteInt(n);
                           out.EndLine();
                         });
  const std::vector<std::string> lines = ReadLines(Population.PopulationFile);
  // Five lines come before the first section: four of [Main] and an empty one. Each animat then
  // adds its header and the one line of the callback, with no empty line between sections.
  ASSERT_EQ(lines.size(), 5u + 2 * 240);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 7),
            (std::vector<std::string>{"[Main]", "PopulationName=Herd", "PopulationGeneration=0",
                                      "GeneticAlphabetType=Matrix", "", "[Herbivore 1]", "1"}));
  EXPECT_EQ(lines.back(), "240");
  ASSERT_EQ(window_.memo2.size(), 241u);
  EXPECT_EQ(window_.memo2[0], "  first");
  EXPECT_EQ(window_.memo2[240], "Creating GNN Animat 240. . .");
  EXPECT_TRUE(window_.memo2_visible);
  EXPECT_EQ(window_.progress_steps, 240);
  EXPECT_EQ(window_.pending_events, 0);
}

TEST_F(CreatorTest, LsysPopulation) {
  // Leftover text and a hidden memo show that the creator clears the log and makes it visible
  // itself.
  window_.memo2 = {"old line"};
  window_.memo2_visible = false;
  WorldOptions.init_cp = 0;
  Random random(6);
  CreateLsysPopulation(WorldOptions, Population, window_, random);
  EXPECT_TRUE(window_.memo2_visible);
  EXPECT_EQ(window_.memo2.front(), "  Creating Initial Population . . .");
  EXPECT_EQ(window_.memo2.size(), 241u);
  EXPECT_EQ(window_.progress_steps, 0);
  EXPECT_EQ(window_.pending_events, 0);
  const std::vector<std::string> lines = ReadLines(Population.PopulationFile);
  // Each animat takes 16 lines: the header, two grammars of seven lines and the value table.
  ASSERT_EQ(lines.size(), 5u + 16 * 240);
  EXPECT_EQ(lines[3], "GeneticAlphabetType=Lsys");
  EXPECT_EQ(lines[4], "");
  const std::string firsts = "AEIMQUa";
  for (int n = 1; n <= 240; ++n) {
    const std::size_t at = 5 + 16 * static_cast<std::size_t>(n - 1);
    ASSERT_EQ(lines[at], "[Herbivore " + std::to_string(n) + "]");
    for (std::size_t line = 0; line < 14; ++line) {
      const std::string& text = lines[at + 1 + line];
      ASSERT_EQ(text.size(), line % 7 == 0 ? 4u : 16u);
      for (char c : text) {
        if (line == 6)
          ASSERT_NE(std::string("abcei").find(c), std::string::npos) << c;
        else
          ASSERT_TRUE(c >= firsts[line % 7] && c < firsts[line % 7] + (line % 7 == 6 ? 16 : 4));
      }
    }
    const std::string& table = lines[at + 15];
    ASSERT_EQ(table.back(), ' ');
    TextReader values(table, "table");
    for (int i = 0; i < 64; ++i) {
      const int v = values.ReadInt();
      ASSERT_TRUE(v == 0 || v == 100 || (v >= -10 && v <= 10 && v != 0)) << v;
    }
  }
}

// A grammar whose symbols all rewrite to the first of the next level.
LsysGrammar FirstSymbolGrammar(char terminal) {
  LsysGrammar g{};
  g.axiom = {'A', 'A', 'A', 'A'};
  for (int rule = 0; rule < 5; ++rule)
    g.rules[static_cast<std::size_t>(rule)].fill(static_cast<char>('E' + 4 * rule));
  g.terminal.fill(terminal);
  return g;
}

TEST_F(CreatorTest, MatrixLsgGenotypeIsTheMergedExpansion) {
  LsysGenotype genotype{};
  genotype.connection = FirstSymbolGrammar('g');  // flags 0 1 1 0
  genotype.value = FirstSymbolGrammar('b');       // values 5..8 of the table
  // Makes the four values read by b easy to tell from their neighbours: indexes 4 to 7 hold 1, 2,
  // 3 and 4, while indexes 0 to 3 hold -3 to 0.
  for (int i = 0; i < 64; ++i) genotype.value_table[static_cast<std::size_t>(i)] = i % 12 - 3;
  auto flags = std::make_unique<GrammarStreams>();
  auto values = std::make_unique<GrammarStreams>();
  {
    TextWriter out(Path("g"));
    WriteMatrixLsgGenotype(out, genotype, TempFolder(Population), *flags, *values);
    out.Close();
  }
  const std::vector<Entry> entries = MatrixEntries(Path("g"), "-1  -1");
  ASSERT_EQ(entries.size(), 65536u);
  // Each terminal stands for four entries, so both patterns repeat every four. A flag of 0 does
  // not clear the value beside it: the first entry is 0 with 1.
  const int flag_of[4] = {0, 1, 1, 0};
  const int value_of[4] = {1, 2, 3, 4};
  for (int k = 0; k < 65536; ++k)
    ASSERT_EQ(entries[static_cast<std::size_t>(k)], (Entry{flag_of[k % 4], value_of[k % 4]}));
  // the merged body in mknet1.tmp holds the same pairs with one blank
  const std::vector<std::string> body = ReadLines(DevelopmentWorkFile(TempFolder(Population), 1));
  ASSERT_EQ(body.size(), 65536u);
  EXPECT_EQ(body[1], "1 2");
  // The third work file keeps the expanded value grammar, one letter for four entries: 16384 * 4 =
  // 65536.
  EXPECT_EQ(ReadText(DevelopmentWorkFile(TempFolder(Population), 3)), std::string(16384, 'b'));
}

}  // namespace
}  // namespace ravlox
