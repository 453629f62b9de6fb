// A population file whose sections are not all there in order ends the run before any
// animat grows from the wrong text.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "app/commands.h"
#include "app/run_context.h"
#include "brain/animat_record.h"
#include "genetics/population_values.h"
#include "platform/files.h"
#include "platform/random.h"
#include "settings/world_options.h"
#include "support/recording_window.h"
#include "support/row_name.h"
#include "support/scratch_folder.h"

namespace ravlox {
namespace {

using testing::PrintTo;  // rows print as their names

namespace fs = std::filesystem;

// The header line of section n and where the section ends.
std::size_t SectionStart(const std::string& text, int n) {
  // The closing bracket is part of the search, so 2 does not find section 24. A section that is
  // not there gives npos, on which the erase, insert and substr calls below throw instead of
  // damaging some other place.
  return text.find("[Herbivore " + std::to_string(n) + "]\r\n");
}
std::string Section(const std::string& text, int n) {
  const std::size_t start = SectionStart(text, n);
  // Searching from start + 1 steps over the section's own header. The last section has no header
  // after it and runs to the end of the text.
  const std::size_t end = text.find("[Herbivore ", start + 1);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Each function damages a sound population text in place, in one way.
struct Damage {
  const char* name;
  void (*apply)(std::string& text);
};

void Missing5(std::string& text) {
  text.erase(SectionStart(text, 5), Section(text, 5).size());
}
void ThreeAfterFour(std::string& text) {
  const std::string three = Section(text, 3);
  text.erase(SectionStart(text, 3), three.size());
  // The place of section 5 is looked up after the erase, since the erase has moved it. The order
  // becomes 1, 2, 4, 3, 5: every section is present, so a mere count would find nothing wrong.
  text.insert(SectionStart(text, 5), three);
}
void LastMissing(std::string& text) {
  // Without a length the erase runs to the end of the text, leaving 1 to 239 in perfect order.
  // Only a check of the final number notices this.
  text.erase(SectionStart(text, 240));
}
void ThreeTwice(std::string& text) {
  text.insert(SectionStart(text, 4), Section(text, 3));
}
// the genotype of animat 3 would start with the second header line
void HeaderLineOfThreeTwice(std::string& text) {
  text.insert(SectionStart(text, 3), "[Herbivore 3]\r\n");
}
void LastTwice(std::string& text) {
  // The copy comes after a complete run from 1 to 240, so a check that stops once it has seen 240
  // would miss it.
  text += Section(text, 240);
}

class SectionCheckTest : public ::testing::TestWithParam<Damage> {
 protected:
  // The settings and the seed must be in place before New Run, which creates the population from
  // them. If New Run fails, the assertion ends the setup and the test body is not run.
  void SetUp() override {
    SetOptionsFolder(context_->Settings, (root_ / "options").string());
    context_->Settings.WorldOptions.GeneticAlphabetType = "Lsys";
    context_->Settings.RunParameters.Lifetime = 1;
    SeedRandom(context_->RunRandom, 3);
    window_.input_answer = "pop";
    window_.dialog_answer = (root_ / "pop").string();
    ASSERT_TRUE(NewRunCommand(*context_, window_));
  }
  testing::ScratchFolder root_{"section-check"};
  std::unique_ptr<RunContext> context_ = std::make_unique<RunContext>();
  testing::RecordingWindow window_;
};

TEST_P(SectionCheckTest, RunEndsWithAMessageAndChangesNothing) {
  std::string text = ReadWholeFile(context_->Population.PopulationFile);
  GetParam().apply(text);
  // The stream closes at the end of this statement, so Start reads the complete damaged text.
  std::ofstream(context_->Population.PopulationFile, std::ios::binary | std::ios::trunc) << text;
  // Taken after New Run and before Start, so that any row the failed run adds would show.
  const std::string statistics = ReadWholeFile(context_->Population.StatisticsFile);
  RunLimits one;
  // Bounds the run should the damage go unnoticed, so the test then fails instead of running on.
  one.generations = 1;
  EXPECT_EQ(StartCommand(*context_, window_, one), RunOutcome::kFailed);
  EXPECT_EQ(window_.messages.back(),
            "File \"" + context_->Population.PopulationFile +
                "\": the sections [Herbivore 1] to [Herbivore 240] are not all there in order");
  // Compared with the damaged text, not the sound one: the run must not try to repair the file
  // either.
  EXPECT_EQ(ReadWholeFile(context_->Population.PopulationFile), text);
  EXPECT_EQ(ReadWholeFile(context_->Population.StatisticsFile), statistics);
}

INSTANTIATE_TEST_SUITE_P(Damages, SectionCheckTest,
                         ::testing::Values(Damage{"Missing", Missing5},
                                           Damage{"OutOfOrder", ThreeAfterFour},
                                           Damage{"LastMissing", LastMissing},
                                           Damage{"Repeated", ThreeTwice},
                                           Damage{"HeaderLineRepeated", HeaderLineOfThreeTwice},
                                           Damage{"LastRepeated", LastTwice}),
                         testing::RowName());

}  // namespace
}  // namespace ravlox
