/*
 * Checks how the settings file is found, read, listed and written. The fixture points a
 * SettingsRecord at a scratch folder; a test writes text to the options file, loads it with
 * LoadWorldOptions, and looks at the record or at the lines PrintWorldOptions shows. Numbers that
 * cannot be read fall back to the built-in ones, and both these fallbacks and a file that is no
 * readable text are reported. The IniFile tests check that changing a key keeps foreign lines and
 * writes CR LF line ends.
 */
#include "settings/world_options.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/files.h"
#include "settings/ini_file.h"
#include "support/recording_window.h"
#include "support/row_name.h"
#include "support/scratch_folder.h"

namespace ravlox {
namespace {

using testing::PrintTo;  // rows print as their names

class WorldOptionsTest : public ::testing::Test {
 protected:
  // the settings folder does not exist until the settings are saved
  void SetUp() override { SetOptionsFolder(settings_, (root_ / "options").string()); }
  // Replaces the whole file. The stream does not create folders, so the options folder has to
  // exist by then; binary mode keeps the line ends as given.
  void WriteSettings(const std::string& text) {
    std::ofstream(settings_.OptionsFile, std::ios::binary) << text;
  }
  std::vector<std::string> Listing() {
    testing::RecordingWindow window;
    PrintWorldOptions(settings_, window);
    return window.memo2;
  }
  testing::ScratchFolder root_{"settings"};
  SettingsRecord settings_;
};

TEST_F(WorldOptionsTest, ListingWithoutSettingsFile) {
  LoadWorldOptions(settings_);
  const std::vector<std::string> expected = {
      "Current World Options",
      "-------------------------",
      "WorldType = RoundedBarriers1",
      "WorldCritterGraphicsType = Bug1",
      "WorldFoodGraphicsType = Grass1",
      "WorldBarrierGraphicsType = Boulder1",
      "rcp_bias = 25%",
      "m_f_g1 = 0.50%",
      "m_f_g2 = 0.50%",
      "rhcp_bias = 25%",
      "racp_bias = 25%",
      "GeneticAlphabetType Lsys",
      "Number crossovers Lsys mode = Quarter lines",
      "L- System Mutation Scaling Factor = 1.00%",
      "num_cross = 128",
      "Initial Population Network Connectivity AllRandom",
      "init_acp = 20%",
      "init_hcp = 20%",
      "init_cp = 10%",
      "Layer Lateral Connections = False",
      "UseStandardGeneticAlgorithm = True",
      "-------------------------",
  };
  EXPECT_EQ(Listing(), expected);
  EXPECT_TRUE(FolderExists(settings_.OptionsFolder));
  EXPECT_FALSE(FileExists(settings_.OptionsFile));  // nothing is created by reading
}

TEST_F(WorldOptionsTest, FolderFromXdgConfigHomeOrHome) {
  const char* old_xdg = std::getenv("XDG_CONFIG_HOME");
  // A copy, because setenv may invalidate the pointer getenv returned.
  std::string saved = old_xdg ? old_xdg : "";
  ::setenv("XDG_CONFIG_HOME", "/cfg", 1);
  EXPECT_EQ(DefaultOptionsFolder(), "/cfg/Ravlox");
  ::setenv("XDG_CONFIG_HOME", "", 1);
  ::setenv("HOME", "/home/u", 1);
  // An empty XDG_CONFIG_HOME counts as unset, so HOME decides.
  EXPECT_EQ(DefaultOptionsFolder(), "/home/u/.config/Ravlox");
  if (old_xdg)
    ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  else
    ::unsetenv("XDG_CONFIG_HOME");
}

// A row's line sets one key; the other expected fields hold the built-in values 25, false, 10 and
// RoundedBarriers1, so a stray change shows up.
struct ValueCase {
  const char* name;
  const char* line;
  int rcp_bias;
  bool lateral;
  int init_cp;
  const char* world_type;
};

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class ValueRulesTest : public WorldOptionsTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(ValueRulesTest, ReadsWithTheFileRules) {
  const ValueCase& c = GetParam();
  WriteSettings(std::string("[Main]\r\n") + c.line + "\r\n");
  LoadWorldOptions(settings_);
  EXPECT_EQ(settings_.WorldOptions.rcp_bias, c.rcp_bias);
  EXPECT_EQ(settings_.WorldOptions.LayerLateralConnections, c.lateral);
  EXPECT_EQ(settings_.WorldOptions.init_cp, c.init_cp);
  EXPECT_EQ(settings_.WorldOptions.WorldType, c.world_type);
}

// Text that is no number, or a hex value such as 0x7FFFFFFFFF that does not fit in 32 bits, gives
// the built-in number. A number outside the offered range is kept: 250 and -3 stay as they are,
// and 5 reads as true for a boolean. An empty text is a value too and replaces the default world.
INSTANTIATE_TEST_SUITE_P(
    Rules, ValueRulesTest,
    ::testing::Values(
        ValueCase{"NotANumber", "rcp_bias=abc", 25, false, 10, "RoundedBarriers1"},
        ValueCase{"BoolFive", "LayerLateralConnections=5", 25, true, 10, "RoundedBarriers1"},
        ValueCase{"OutOfRangeKept", "init_cp=250", 25, false, 250, "RoundedBarriers1"},
        ValueCase{"EmptyText", "WorldType=", 25, false, 10, ""},
        ValueCase{"Hex", "rcp_bias=0x1F", 31, false, 10, "RoundedBarriers1"},
        ValueCase{"TooBigHex", "rcp_bias=0x7FFFFFFFFF", 25, false, 10, "RoundedBarriers1"},
        ValueCase{"BlanksAroundText", "WorldType =  Maze1  ", 25, false, 10, "Maze1"},
        ValueCase{"BlanksAroundNumber", "rcp_bias= 7 ", 7, false, 10, "RoundedBarriers1"},
        ValueCase{"NegativeNumber", "init_cp=-3", 25, false, -3, "RoundedBarriers1"},
        ValueCase{"LfOnly", "rcp_bias=9\n", 9, false, 10, "RoundedBarriers1"}),
    testing::RowName());

TEST_F(WorldOptionsTest, StoredHundredthsAreListedWithTwoDecimals) {
  WriteSettings("[Main]\r\nm_f_g1=7\r\n");
  LoadWorldOptions(settings_);
  // Index 7 is the m_f_g1 line, after the title, the rule, four graphics and world lines and
  // rcp_bias. The 7 needs a leading zero in the decimals to read 0.07.
  EXPECT_EQ(Listing()[7], "m_f_g1 = 0.07%");
}

TEST_F(WorldOptionsTest, LongValueIsCutAt2047Characters) {
  WriteSettings("[Main]\r\nWorldType=" + std::string(5000, 'x') + "\r\n");
  LoadWorldOptions(settings_);
  EXPECT_EQ(settings_.WorldOptions.WorldType.size(), 2047u);
}

TEST_F(WorldOptionsTest, GarbageLinesAreIgnored) {
  // None of the bad lines may hide the key after them; 40 differs from the built-in 25, so it can
  // only come from the file.
  WriteSettings("garbage\r\n=\r\n[Main\r\n[Main]\r\n\x01\x02junk\r\nrcp_bias=40\r\n");
  LoadWorldOptions(settings_);
  EXPECT_EQ(settings_.WorldOptions.rcp_bias, 40);
}

struct FileForm {
  const char* name;
  std::string text;
};

class FileFormTest : public WorldOptionsTest, public ::testing::WithParamInterface<FileForm> {};

TEST_P(FileFormTest, ReadsTheSettings) {
  WriteSettings(GetParam().text);
  LoadWorldOptions(settings_);
  EXPECT_EQ(settings_.WorldOptions.rcp_bias, 40);
  EXPECT_EQ(settings_.WorldOptions.WorldType, "Maze1");
  // The title on the first line means that no message about the file was put before it.
  EXPECT_EQ(Listing()[0], "Current World Options");
}

INSTANTIATE_TEST_SUITE_P(
    Forms, FileFormTest,
    ::testing::Values(
        FileForm{"ByteOrderMark", "\xEF\xBB\xBF[Main]\r\nrcp_bias=40\r\nWorldType=Maze1\r\n"},
        FileForm{"CrOnly", "[Main]\rrcp_bias=40\rWorldType=Maze1\r"},
        FileForm{"ByteOrderMarkAndCr", "\xEF\xBB\xBF[Main]\rrcp_bias=40\rWorldType=Maze1"}),
    testing::RowName());

struct NoText {
  const char* name;
  void (*make)(const std::string& path);
  const char* problem;
};

class NoTextTest : public WorldOptionsTest, public ::testing::WithParamInterface<NoText> {};

TEST_P(NoTextTest, GivesTheDefaultsAndOneLogLine) {
  GetParam().make(settings_.OptionsFile);
  LoadWorldOptions(settings_);
  EXPECT_EQ(settings_.WorldOptions.rcp_bias, 25);
  const std::vector<std::string> listing = Listing();
  // The usual 22 lines plus the one message; checked first because the lines are indexed below.
  ASSERT_EQ(listing.size(), 23u);
  EXPECT_EQ(listing[0], "File \"" + settings_.OptionsFile + "\": " + GetParam().problem +
                            "; the defaults are used.");
  EXPECT_EQ(listing[1], "Current World Options");
}

INSTANTIATE_TEST_SUITE_P(
    Files, NoTextTest,
    ::testing::Values(
        NoText{"NulCharacters",
               [](const std::string& path) {
                 // The NULs are added through std::string(2, '\0'), since a literal converted to a
                 // string ends at its first NUL. The readable rcp_bias=40 before them must not be
                 // used either.
                 std::ofstream(path, std::ios::binary)
                     << std::string("[Main]\r\nrcp_bias=40\r\n") + std::string(2, '\0');
               },
               "it holds NUL characters, so it is not text"},
        NoText{"Folder", [](const std::string& path) { std::filesystem::create_directory(path); },
               "cannot open for reading: it is a folder"},
        NoText{"Fifo", [](const std::string& path) { ::mkfifo(path.c_str(), 0600); },
               "cannot open for reading: not a regular file"}),
    testing::RowName());

TEST_F(WorldOptionsTest, EachNumberThatFellBackIsNamedWithFileKeyAndValue) {
  WriteSettings(
      "[Main]\r\nrcp_bias=abc\r\nLayerLateralConnections=yes\r\ninit_cp=250\r\n"
      "WorldType=maze1\r\n");
  LoadWorldOptions(settings_);
  const std::string file = "File \"" + settings_.OptionsFile + "\": ";
  // Just the two values that are no number are listed; init_cp=250 is out of range but still a
  // number.
  EXPECT_EQ(
      settings_.OptionsFallbacks,
      (std::vector<std::string>{
          file + "key rcp_bias, value \"abc\" is not a whole number; the built-in 25 is used.",
          file + "key LayerLateralConnections, value \"yes\" is not a whole number; the "
                 "built-in 0 is used."}));
  EXPECT_EQ(settings_.WorldOptions.WorldType, "maze1");  // texts are taken as they stand
  // Loading again must start the list afresh and not keep the messages of the first load.
  WriteSettings("[Main]\r\nrcp_bias=7\r\n");
  LoadWorldOptions(settings_);
  EXPECT_TRUE(settings_.OptionsFallbacks.empty());
}

TEST(IniWriterTest, ReplacesInPlaceAddsAtSectionEndKeepsForeignLines) {
  IniFile ini = IniFile::FromText(
      "; comment\n[Other]\nrcp_bias=1\n[Main]\nfoo=bar\nrcp_bias=5\njunk line\n\n[Tail]\nx=1\n");
  ini.Set("Main", "rcp_bias", "30");
  // A new key goes after the last line of its section, here the junk line, and before the blank
  // line that parts it from [Tail].
  ini.Set("Main", "WorldType", "Maze2");
  ini.Set("New", "k", "v");
  // The text came in with LF alone and goes out with CR LF throughout; the missing section New is
  // added at the end.
  EXPECT_EQ(ini.Text(),
            "; comment\r\n[Other]\r\nrcp_bias=1\r\n[Main]\r\nfoo=bar\r\nrcp_bias=30\r\n"
            "junk line\r\nWorldType=Maze2\r\n\r\n[Tail]\r\nx=1\r\n[New]\r\nk=v\r\n");
  EXPECT_EQ(ini.ReadInt("Other", "rcp_bias", 0), 1);
  EXPECT_EQ(ini.ReadInt("Main", "rcp_bias", 0), 30);
}

TEST_F(WorldOptionsTest, WriterCreatesTheFileWithCrLf) {
  // Neither the file nor the section exists yet; this one call has to make both.
  WriteIniValue(settings_.OptionsFile, "Main", "rcp_bias", "44");
  EXPECT_EQ(ReadWholeFile(settings_.OptionsFile), "[Main]\r\nrcp_bias=44\r\n");
  LoadWorldOptions(settings_);
  EXPECT_EQ(settings_.WorldOptions.rcp_bias, 44);
}

}  // namespace
}  // namespace ravlox
