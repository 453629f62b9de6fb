/*
 * Checks how ParseExperimentFile turns the text of an experiment file into its frame, fixed
 * settings and varied lists, and what PlanRuns and ApplyRunSettings make of the result. The text
 * is passed in directly and the path serves to name it in errors, so the tests need no file on
 * disk. PlanRuns forms the conditions and repeats each for its replicates; ApplyRunSettings then
 * writes one run's values into a settings record. A text that breaks a rule has to throw a
 * FileError that says what is wrong.
 */
#include "experiment/experiment_file.h"

#include <gtest/gtest.h>

#include "experiment/experiment_layout.h"
#include "platform/files.h"
#include "settings/stored_settings.h"
#include "settings/world_options.h"
#include "support/row_name.h"

namespace ravlox {
namespace {

using testing::PrintTo;  // rows print as their names

// A complete [Experiment] section that ends in a newline, so a test can append further sections
// directly.
constexpr const char* kHead = "[Experiment]\nName=maze\nGenerations=500\nReplicates=10\nSeed=42\n";

// The text mixes LF and CRLF ends, and the blanks around = and the commas must not get into keys
// or values. The lists make 3 * 2 = 6 conditions, and 10 replicates of each make 60 runs.
TEST(ExperimentFileTest, ReadsKeysSettingsAndListsIgnoringCaseAsTheSettingsFileDoes) {
  const ExperimentFile file = ParseExperimentFile(
      std::string(kHead) +
          "; a comment\n[settings]\nrcp_BIAS = 30\n[Vary]\nWorldType = Maze1, Maze2 ,Pac-man1\n"
          "GeneticAlphabetType=Lsys,Matrix\r\n",
      "e.ini");
  EXPECT_EQ(file.name, "maze");
  EXPECT_EQ(file.generations, 500);
  EXPECT_EQ(file.replicates, 10);
  EXPECT_EQ(file.seed, 42u);
  ASSERT_EQ(file.fixed.size(), 1u);
  // The key is kept in the spelling of the stored setting, not in that of the text.
  EXPECT_EQ(file.fixed[0].first, "rcp_bias");
  ASSERT_EQ(file.varied.size(), 2u);
  EXPECT_EQ(file.varied[0].values, (std::vector<std::string>{"Maze1", "Maze2", "Pac-man1"}));
  EXPECT_EQ(file.Conditions(), 6);
  EXPECT_EQ(file.Runs(), 60);
}

// Runs are grouped by condition, with the replicates inside. Two replicates put runs[3] at
// condition 2, replicate 2, which is still Maze1 but already Matrix. Positions in the list count
// from 0, index from 1.
TEST(ExperimentFileTest, RunsTakeEveryCombinationWithTheLastSettingFastest) {
  const ExperimentFile file = ParseExperimentFile(
      "[Experiment]\nName=x\nGenerations=2\nReplicates=2\nSeed=1\n[Vary]\n"
      "WorldType=Maze1,Maze2,Pac-man1\nGeneticAlphabetType=Lsys,Matrix\n",
      "e.ini");
  const std::vector<ExperimentRun> runs = PlanRuns(file);
  ASSERT_EQ(runs.size(), 12u);
  EXPECT_EQ(runs[0].name, "c1-r1");
  EXPECT_EQ(runs[3].name, "c2-r2");
  EXPECT_EQ(runs[3].values, (std::vector<std::string>{"Maze1", "Matrix"}));
  EXPECT_EQ(runs[11].values, (std::vector<std::string>{"Pac-man1", "Matrix"}));
  EXPECT_EQ(runs[11].index, 12);
  for (std::size_t i = 0; i < runs.size(); ++i) {
    // Each seed fits a signed 64-bit integer, and no two runs of the plan share one.
    EXPECT_LT(runs[i].seed, 1ull << 63);
    for (std::size_t j = 0; j < i; ++j) EXPECT_NE(runs[i].seed, runs[j].seed);
  }
}

TEST(ExperimentFileTest, ARunsSeedComesFromTheBaseSeedItsConditionAndItsReplicate) {
  const std::string vary =
      "[Vary]\nWorldType=Maze1,Maze2,Pac-man1\nGeneticAlphabetType=Lsys,Matrix\n";
  const std::vector<ExperimentRun> runs = PlanRuns(ParseExperimentFile(
      "[Experiment]\nName=x\nGenerations=2\nReplicates=2\nSeed=1\n" + vary, "e.ini"));
  // more replicates, generations and another name move runs in the manifest, not their seeds
  const std::vector<ExperimentRun> grown = PlanRuns(ParseExperimentFile(
      "[Experiment]\nName=y\nGenerations=9\nReplicates=3\nSeed=1\n" + vary, "e.ini"));
  // another base seed gives every run another seed
  const std::vector<ExperimentRun> reseeded = PlanRuns(ParseExperimentFile(
      "[Experiment]\nName=x\nGenerations=2\nReplicates=2\nSeed=2\n" + vary, "e.ini"));
  ASSERT_EQ(grown.size(), 18u);
  ASSERT_EQ(reseeded.size(), runs.size());
  for (std::size_t i = 0; i < runs.size(); ++i) {
    // With 3 replicates, condition c and replicate r stand at (c - 1) * 3 + r - 1: c2-r1 is at 2
    // in runs and at 3 in grown. The name check stops the test if the two do not match.
    const ExperimentRun& same =
        grown[static_cast<std::size_t>((runs[i].condition - 1) * 3 + runs[i].replicate - 1)];
    ASSERT_EQ(same.name, runs[i].name);
    EXPECT_EQ(same.seed, runs[i].seed) << runs[i].name;
    // Compared with every reseeded run, not just the one of the same name, so a seed may not
    // reappear at another position either.
    for (const ExperimentRun& other : reseeded) EXPECT_NE(other.seed, runs[i].seed);
  }
}

// Ten conditions and twelve replicates need two digits each; without the zero, c10 would sort
// before c2. The width follows the counts, since a plan of 6 conditions and 2 replicates gives
// c1-r1.
TEST(ExperimentFileTest, FolderNamesArePaddedToSortInOrder) {
  const ExperimentFile file = ParseExperimentFile(
      "[Experiment]\nName=x\nGenerations=1\nReplicates=12\nSeed=1\n[Vary]\n"
      "rcp_bias=1,2,3,4,5,6,7,8,9,10\n",
      "e.ini");
  const std::vector<ExperimentRun> runs = PlanRuns(file);
  EXPECT_EQ(runs.front().name, "c01-r01");
  EXPECT_EQ(runs.back().name, "c10-r12");
}

// Ten replicates per condition put runs[10] at the first run of condition 2, which takes the
// second list item, 0x10, read as hexadecimal 16. WorldType is in neither section and keeps its
// default.
TEST(ExperimentFileTest, RunSettingsAreDefaultsThenFixedThenVaried) {
  const ExperimentFile file = ParseExperimentFile(
      std::string(kHead) +
          "[Settings]\nnum_cross=64\nLayerLateralConnections=true\n[Vary]\nm_f_g1=7,0x10\n",
      "e.ini");
  const std::vector<ExperimentRun> runs = PlanRuns(file);
  WorldOptionsRecord WorldOptions;
  ApplyRunSettings(WorldOptions, file, runs[10]);  // condition 2
  EXPECT_EQ(WorldOptions.num_cross, 64);
  EXPECT_TRUE(WorldOptions.LayerLateralConnections);
  EXPECT_EQ(WorldOptions.m_f_g1, 16);
  EXPECT_EQ(WorldOptions.WorldType, "RoundedBarriers1");
}

// Joins the allowed values of a setting into one list and expects the same values back. A value
// that held a comma, or anything else the parser splits at or strips, would come back changed and
// fail here. Settings without a list of allowed values are skipped.
TEST(ExperimentFileTest, EveryAllowedValueOfEveryListKeyCanBeVaried) {
  for (const StoredSetting& setting : StoredSettings()) {
    if (setting.allowed.empty()) continue;
    std::string list;
    for (const std::string& value : setting.allowed) list += (list.empty() ? "" : ", ") + value;
    const ExperimentFile file = ParseExperimentFile(
        std::string(kHead) + "[Vary]\n" + setting.key + "=" + list + "\n", "e.ini");
    ASSERT_EQ(file.varied.size(), 1u);
    EXPECT_EQ(file.varied[0].values, setting.allowed) << setting.key;
  }
}

// Blanks or a tab before the semicolon are dropped along with the comment, so Name is "worlds"
// with no trailing space. A section may also be left empty, as the last one here.
TEST(ExperimentFileTest, CommentsAfterValuesAndHeadersAreIgnored) {
  const ExperimentFile file = ParseExperimentFile(
      "[Experiment]   ; the run's frame\nName=worlds ; a name\nGenerations=8\t; 0..7\n"
      "Replicates=3\nSeed=2026 ;; base\n[Vary]   ; conditions\n"
      "WorldType=RoundedBarriers1, Maze1   ; two worlds\n[Settings] ;fixed\n",
      "e.ini");
  EXPECT_EQ(file.name, "worlds");
  EXPECT_EQ(file.generations, 8);
  EXPECT_EQ(file.seed, 2026u);
  ASSERT_EQ(file.varied.size(), 1u);
  EXPECT_EQ(file.varied[0].values, (std::vector<std::string>{"RoundedBarriers1", "Maze1"}));
}

struct BadFile {
  const char* name;
  const char* text;
  const char* message;  // a part of what the error says
};

class BadExperimentFileTest : public ::testing::TestWithParam<BadFile> {};

// FAIL covers a text that is accepted. An exception of another type passes this handler by, and
// the test framework reports it as a failure.
TEST_P(BadExperimentFileTest, IsRefusedNamingFileLineAndKey) {
  try {
    ParseExperimentFile(GetParam().text, "dir/e.ini");
    FAIL() << "accepted";
  } catch (const FileError& e) {
    EXPECT_EQ(e.Path(), "dir/e.ini");
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadExperimentFileTest,
    ::testing::Values(
        BadFile{"UnknownSection", "[Experiment]\nName=x\n[Options]\n", "line 3: unknown section"},
        BadFile{"UnknownExperimentKey",
                "[Experiment]\nName=x\nGenerations=1\nReplicates=1\nSeed=1\nThreads=4\n",
                "line 6, key Threads: unknown key"},
        BadFile{"UnknownSetting", "[Experiment]\nName=x\n[Settings]\nWorld=Maze1\n",
                "line 4, key World: not a stored setting"},
        BadFile{
            "FixedAndVaried",
            "[Experiment]\nName=x\n[Settings]\nWorldType=Maze1\n[Vary]\nworldtype=Maze1,Maze2\n",
            "line 6, key WorldType: already fixed or varied on line 4"},
        BadFile{"VariedTwice", "[Experiment]\nName=x\n[Vary]\nrcp_bias=1,2\nrcp_bias=3\n",
                "line 5, key rcp_bias: already"},
        BadFile{"EmptyList", "[Experiment]\nName=x\n[Vary]\nrcp_bias=\n",
                "line 4, key rcp_bias: the list of values is empty"},
        BadFile{"EmptyItem", "[Experiment]\nName=x\n[Vary]\nrcp_bias=1,,2\n",
                "line 4, key rcp_bias: item 2 of the list is empty"},
        BadFile{"EmptyLastItem", "[Experiment]\nName=x\n[Vary]\nrcp_bias=1, \n",
                "item 2 of the list is empty"},
        BadFile{"ZeroGenerations", "[Experiment]\nGenerations=0\n",
                "line 2, key Generations: \"0\" is not a positive integer"},
        BadFile{"TextReplicates", "[Experiment]\nReplicates=ten\n",
                "line 2, key Replicates: \"ten\" is not a positive integer"},
        BadFile{"NegativeReplicates", "[Experiment]\nReplicates=-3\n", "not a positive integer"},
        BadFile{"BadSeed", "[Experiment]\nSeed=1.5\n", "line 2, key Seed"},
        BadFile{"KeyTwice", "[Experiment]\nName=a\nname=b\n", "line 3, key name: given twice"},
        BadFile{"KeyOutsideSection", "Name=x\n", "line 1, key Name: key outside a section"},
        BadFile{"NotAKeyLine", "[Experiment]\nName=x\nGenerations\n", "line 3: neither"},
        BadFile{"MissingKey", "[Experiment]\nName=x\nGenerations=3\nSeed=1\n",
                "[Experiment] has no key Replicates"},
        BadFile{"TooManyRuns",
                "[Experiment]\nName=x\nGenerations=3\nReplicates=2501\nSeed=1\n[Vary]\n"
                "WorldType=RoundedBarriers1,Pac-man1,Maze1,Maze2\n",
                "4 conditions x 2501 replicates make more than 10000 runs"},
        BadFile{"FixedValueOutsideItsDomain",
                "[Experiment]\nName=x\n[Settings]\nGeneticAlphabetType=lsys\n",
                "line 4, key GeneticAlphabetType: \"lsys\" is not allowed (allowed: Lsys, Matrix"},
        BadFile{"VariedItemOutsideItsDomain",
                "[Experiment]\nName=x\n[Vary]\nworldtype=Maze1, Maze9\n",
                "line 4, key WorldType: \"Maze9\" is not allowed"},
        BadFile{"VariedBooleanWord",
                "[Experiment]\nName=x\n[Vary]\nLayerLateralConnections=1,yes\n",
                "line 4, key LayerLateralConnections: \"yes\" is not a boolean"},
        BadFile{"FixedNumberNotANumber", "[Experiment]\nName=x\n[Settings]\nm_f_g1=abc\n",
                "line 4, key m_f_g1: \"abc\" is not a whole number (allowed: 0..400)"},
        BadFile{"FixedNumberOutOfRange", "[Experiment]\nName=x\n[Settings]\nrcp_bias=-10\n",
                "line 4, key rcp_bias: \"-10\" is out of range (allowed: 1..100)"},
        BadFile{"SettingWithoutEffect", "[Experiment]\nName=x\n[Vary]\nnum_cross_lsystem=1,2\n",
                "line 4, key num_cross_lsystem: \"1\" is refused: this key may not be set"},
        BadFile{"CommentLeavesNoValue", "[Experiment]\nName=x\n[Settings]\nWorldType= ; Maze1\n",
                "line 4, key WorldType: \"\" is not allowed"},
        BadFile{"TooManyConditions",
                "[Experiment]\nName=x\nGenerations=3\nReplicates=1\nSeed=1\n[Vary]\n"
                "rcp_bias=1,2,3,4,5,6,7,8,9,10\nm_f_g1=1,2,3,4,5,6,7,8,9,10\n"
                "m_f_g2=1,2,3,4,5,6,7,8,9,10\ninit_cp=1,2,3,4,5,6,7,8,9,10,11\n",
                "more than 10000 runs"}),
    testing::RowName());

// 4 * 2500 is exactly the limit, which is still allowed; one more replicate per condition is the
// refused TooManyRuns case.
TEST(ExperimentFileTest, TenThousandRunsAreAccepted) {
  const ExperimentFile file = ParseExperimentFile(
      "[Experiment]\nName=x\nGenerations=3\nReplicates=2500\nSeed=1\n[Vary]\n"
      "WorldType=RoundedBarriers1,Pac-man1,Maze1,Maze2\n",
      "e.ini");
  EXPECT_EQ(file.Runs(), 10000);
}

}  // namespace
}  // namespace ravlox
