/*
 * Checks the table of stored settings: which values an assignment accepts, how a refusal is
 * worded, and how accepted values are set and written out. SettingAssignmentProblem gives nothing
 * for a value that is taken and otherwise a text saying what is wrong; SetStoredValue puts a value
 * into a WorldOptionsRecord, and StoredSettingsText writes the record as key=value lines. The
 * tests cover chosen assignments, every listed value, number forms, and some defaults and ranges.
 */
#include "settings/stored_settings.h"

#include <gtest/gtest.h>

#include "support/row_name.h"

namespace ravlox {
namespace {

using testing::PrintTo;  // rows print as their names

struct Assignment {
  const char* name;
  const char* key;
  const char* value;
  const char* problem;  // a part of what is wrong; empty when the value is taken
};

class AssignmentTest : public ::testing::TestWithParam<Assignment> {};

TEST_P(AssignmentTest, IsCheckedAgainstTheKeysDomain) {
  const Assignment& c = GetParam();
  const auto problem = SettingAssignmentProblem(c.key, c.value);
  // An empty expected text must be handled apart: find would match it in any message, so a refusal
  // would pass for acceptance.
  if (*c.problem == '\0') {
    EXPECT_FALSE(problem) << *problem;
  } else {
    // Has to end the test on failure, as the next check dereferences the optional.
    ASSERT_TRUE(problem) << "accepted";
    EXPECT_NE(problem->find(c.problem), std::string::npos) << *problem;
  }
}

// Numbers are judged by value, not spelling: for init_cp 0x10 is 16 and in range, while 0xFF is
// 255 and is not; for num_cross 0x100 is 256, which is offered, while 100 is not in the list. List
// texts must match in letter case, whereas the boolean words and, as the last row shows, the keys
// need not.
INSTANTIATE_TEST_SUITE_P(
    Cases, AssignmentTest,
    ::testing::Values(
        Assignment{"AlphabetWrongCase", "GeneticAlphabetType", "lsys",
                   "\"lsys\" is not allowed (allowed: Lsys, Matrix; spelled exactly, letter case "
                   "too); did you mean \"Lsys\"?"},
        Assignment{"AlphabetTypo", "GeneticAlphabetType", "Lsyss", "did you mean \"Lsys\"?"},
        Assignment{"WorldWrongCase", "WorldType", "maze1", "did you mean \"Maze1\"?"},
        Assignment{"WorldUnknown", "WorldType", "Maze9",
                   "allowed: RoundedBarriers1, Pac-man1, Maze1, Maze2"},
        Assignment{"WorldEmpty", "WorldType", "", "\"\" is not allowed"},
        Assignment{"SpriteSetIsNotAWorld", "WorldType", "Pac-Man1", "did you mean \"Pac-man1\"?"},
        Assignment{"CrossoverMode", "LSystemCrossoverMode", "half lines",
                   "did you mean \"Half lines\"?"},
        Assignment{"Connectivity", "InitialPopulationNetworkConnectivity", "TwoLayers",
                   "did you mean \"TwoLayer\"?"},
        Assignment{"Critter", "WorldCritterGraphicsType", "Bug2", "did you mean \"Bug1\"?"},
        Assignment{"BooleanWord", "LayerLateralConnections", "True", ""},
        Assignment{"BooleanFalse", "UseStandardGeneticAlgorithm", "FALSE", ""},
        Assignment{"BooleanFive", "LayerLateralConnections", "5",
                   "\"5\" is not a boolean (allowed: 0 or 1, true or false)"},
        Assignment{"BooleanYes", "LayerLateralConnections", "yes", "is not a boolean"},
        Assignment{"NotANumber", "m_f_g1", "abc",
                   "\"abc\" is not a whole number (allowed: 0..400)"},
        Assignment{"Float", "rcp_bias", "2.5", "\"2.5\" is not a whole number (allowed: 1..100)"},
        Assignment{"BelowRange", "rcp_bias", "-10", "\"-10\" is out of range (allowed: 1..100)"},
        Assignment{"ZeroBelowRange", "rhcp_bias", "0", "is out of range (allowed: 1..100)"},
        Assignment{"AboveRange", "m_f_g2", "401", "is out of range (allowed: 0..400)"},
        Assignment{"RangeEnds", "m_f_g2", "400", ""}, Assignment{"Hex", "init_cp", "0x10", ""},
        Assignment{"HexOutOfRange", "init_cp", "0xFF", "is out of range"},
        Assignment{"CrossPointsOffered", "num_cross", "0x100", ""},
        Assignment{"CrossPointsNotOffered", "num_cross", "100",
                   "\"100\" is not offered (allowed: 32, 64, 128, 256, 512)"},
        Assignment{"NoEffect", "num_cross_lsystem", "3",
                   "\"3\" is refused: this key may not be set or varied, it has no effect"},
        Assignment{"UnknownKey", "WorldTyp", "Maze1",
                   "not a stored setting; did you mean \"WorldType\"?"},
        Assignment{"KeyIgnoringCase", "worldtype", "Maze2", ""}),
    testing::RowName());

TEST(StoredSettingsTest, EveryAllowedValueOfEveryListKeyIsTakenAndSet) {
  int lists = 0;
  for (const StoredSetting& setting : StoredSettings()) {
    for (const std::string& value : setting.allowed) {
      // Counts the allowed values, not the settings that have a list.
      ++lists;
      EXPECT_FALSE(SettingAssignmentProblem(setting.key, value)) << setting.key << "=" << value;
      WorldOptionsRecord options;
      SetStoredValue(options, setting.key, value);
      // The line breaks on both sides make this match a whole line, so num_cross=32 could not be
      // found inside a longer key or value.
      const std::string line = "\r\n" + std::string(setting.key) + "=" + value + "\r\n";
      EXPECT_NE(StoredSettingsText(options).find(line), std::string::npos) << line;
    }
  }
  // Adds up to 30. Without this sum, a table whose lists were empty would pass the loops with
  // nothing checked.
  EXPECT_EQ(lists, 2 + 4 + 8 + 5 + 4 + 2 + 2 + 3);
}

TEST(StoredSettingsTest, BooleansTakeTheirWordsAndNumbersTheSettingsReadersForms) {
  WorldOptionsRecord options;
  SetStoredValue(options, "LayerLateralConnections", "TRUE");
  SetStoredValue(options, "UseStandardGeneticAlgorithm", "false");
  // 0x1F is 1 * 16 + 15 = 31.
  SetStoredValue(options, "rcp_bias", "0x1F");
  SetStoredValue(options, "init_cp", "+7");
  EXPECT_TRUE(options.LayerLateralConnections);
  EXPECT_FALSE(options.UseStandardGeneticAlgorithm);
  EXPECT_EQ(options.rcp_bias, 31);
  EXPECT_EQ(options.init_cp, 7);
}

TEST(StoredSettingsTest, DefaultsAndDomainsAreTheDialogs) {
  ASSERT_EQ(StoredSettings().size(), 19u);
  const StoredSetting* m_f_g1 = FindStoredSetting("m_f_g1");
  ASSERT_NE(m_f_g1, nullptr);
  // Counted in hundredths of a percent: 50 is listed as 0.50%.
  EXPECT_EQ(m_f_g1->DefaultValue(), "50");
  EXPECT_EQ(m_f_g1->Allowed(), "0..400");
  EXPECT_STREQ(m_f_g1->Type(), "integer");
  // Booleans are offered as 0 and 1 here, though an assignment also takes true and false.
  EXPECT_EQ(FindStoredSetting("LayerLateralConnections")->Allowed(), "0, 1");
  EXPECT_EQ(FindStoredSetting("WorldType")->DefaultValue(), "RoundedBarriers1");
  EXPECT_EQ(FindStoredSetting("UseStandardGeneticAlgorithm")->DefaultValue(), "1");
}

}  // namespace
}  // namespace ravlox
