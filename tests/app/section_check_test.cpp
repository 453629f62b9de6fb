// A population file whose sections are not all there in order ends the run before any
// animat grows from the wrong text.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/commands.h"
#include "brain/animat_record.h"
#include "genetics/population_values.h"
#include "platform/files.h"
#include "platform/random.h"
#include "settings/world_options.h"
#include "support/recording_window.h"
#include "support/saved_value.h"

namespace ravlox {
namespace {

namespace fs = std::filesystem;

struct Damage {
  const char* name;
  const char* cut;     // this section header and its genotype are taken out,
  const char* before;  // and put back before this header, or nowhere when empty
};

class SectionCheckTest : public ::testing::TestWithParam<Damage> {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("ravlox-section-check-" + std::to_string(::getpid()) + "-" + GetParam().name);
    fs::remove_all(root_);
    fs::create_directories(root_);
    SetDefaultWorldOptions();
    SetOptionsFolder((root_ / "options").string());
    WorldOptions.GeneticAlphabetType = "Lsys";
    WorldOptions.Lifetime = 1;
    SeedProcessRandom(3);
    Population = {};
    window_.input_answer = "pop";
    window_.dialog_answer = (root_ / "pop").string();
    ASSERT_TRUE(NewRunCommand(window_));
  }
  void TearDown() override { fs::remove_all(root_); }
  testing::SavedValue<WorldOptionsRecord> saved_options_{WorldOptions};
  testing::SavedValue<std::string> saved_options_folder_{OptionsFolder};
  testing::SavedValue<std::string> saved_options_file_{OptionsFile};
  testing::SavedValue<PopulationValuesRecord> saved_population_{Population};
  fs::path root_;
  testing::RecordingWindow window_;
};

TEST_P(SectionCheckTest, RunEndsWithAMessageAndChangesNothing) {
  std::string text = ReadWholeFile(Population.PopulationFile);
  const std::size_t start = text.find(GetParam().cut);
  const std::size_t end = text.find("[Herbivore ", start + 1);
  const std::string section = text.substr(start, end - start);
  text.erase(start, end - start);
  if (*GetParam().before) text.insert(text.find(GetParam().before), section);
  std::ofstream(Population.PopulationFile, std::ios::binary | std::ios::trunc) << text;
  const std::string statistics = ReadWholeFile(Population.StatisticsFile);
  RunLimits one;
  one.generations = 1;
  EXPECT_EQ(StartCommand(window_, one), RunOutcome::kFailed);
  EXPECT_EQ(window_.messages.back(),
            "File \"" + Population.PopulationFile +
                "\": the sections [Herbivore 1] to [Herbivore 240] are not all there in order");
  EXPECT_EQ(ReadWholeFile(Population.PopulationFile), text);
  EXPECT_EQ(ReadWholeFile(Population.StatisticsFile), statistics);
}

INSTANTIATE_TEST_SUITE_P(Damages, SectionCheckTest,
                         ::testing::Values(Damage{"Missing", "[Herbivore 5]\r\n", ""},
                                           Damage{"OutOfOrder", "[Herbivore 3]\r\n",
                                                  "[Herbivore 5]\r\n"},
                                           Damage{"LastMissing", "[Herbivore 240]\r\n", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ravlox
