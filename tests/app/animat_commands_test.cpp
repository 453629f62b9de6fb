// Replay Animat and Brain of Animat against a recording main window and replay panel.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/animat_brain.h"
#include "app/animat_choice.h"
#include "app/brain_of_animat.h"
#include "app/commands.h"
#include "app/replay.h"
#include "app/replay_animat.h"
#include "app/run_context.h"
#include "app/run_control.h"
#include "brain/network_dot.h"
#include "brain/neuron_net.h"
#include "genetics/population_values.h"
#include "platform/files.h"
#include "platform/random.h"
#include "settings/world_options.h"
#include "support/recording_window.h"
#include "support/scratch_folder.h"
#include "view/world_view.h"

namespace ravlox {
namespace {

namespace fs = std::filesystem;

// Takes the place of the replay panel: it keeps what the command hands over, for the test to
// compare afterwards, and steers the replay through stop_after_step and delay, which a test sets
// before the command runs.
class RecordingDisplay : public ReplayDisplay {
 public:
  std::vector<Begin> begins;
  struct Moment {
    int animat, step, x, y, food, bumps;
  };
  std::vector<Moment> moments;
  std::vector<std::optional<std::string>> outcomes;
  // Negative never asks, so the life runs to its own end.
  int stop_after_step = -1;  // asks for a stop once this step is shown
  int delay = 0;

  void BeginReplay(const Begin& begin) override { begins.push_back(begin); }
  void ShowMoment(const ReplayStep& m) override {
    moments.push_back({m.animat, m.step, m.state.X, m.state.Y, m.state.FoodEaten, m.state.Bumps});
  }
  int ReplayDelay() override { return delay; }
  bool ReplayStopRequested() override {
    // The check for an empty list comes before back(), which is undefined when no moment has been
    // shown yet.
    return stop_after_step >= 0 && !moments.empty() && moments.back().step >= stop_after_step;
  }
  void EndReplay(const std::optional<std::string>& outcome) override {
    // One entry per call, so the length of the list also tells how often a replay ended.
    outcomes.push_back(outcome);
  }
};

// One generation of a small Lsys population, evaluated once for all the tests.
class AnimatCommandsTest : public ::testing::Test {
 protected:
  // Runs once before the first test. The results are held in static members because the framework
  // builds a new fixture object for each test. All tests therefore share one population on disk
  // and must leave it and the files beside it unchanged.
  static void SetUpTestSuite() {
    root_ = new testing::ScratchFolder("animat-commands");
    const auto context = std::make_unique<RunContext>();
    SetOptionsFolder(context->Settings, (*root_ / "options").string());
    context->Settings.WorldOptions.GeneticAlphabetType = "Lsys";
    context->Settings.WorldOptions.WorldType = "Pac-man1";
    // The fixed seed makes the starting random state the same on every run of the suite; the tests
    // still take the best animat and its scores from the record, not from constants.
    SeedRandom(context->RunRandom, 11);
    testing::RecordingWindow window;
    window.minimised = true;  // the lives on worker threads
    // The commands ask while they run, so both answers have to be in place beforehand: the input
    // box gives the population's name, the dialog its file.
    window.input_answer = "pop";
    window.dialog_answer = (*root_ / "pop").string();
    ASSERT_TRUE(NewRunCommand(*context, window));
    RunLimits one;
    // After one generation the population file holds generation 1 while the replay record
    // describes generation 0, which is why the prompts below name one or the other.
    one.generations = 1;
    ASSERT_EQ(StartCommand(*context, window, one), RunOutcome::kGenerationsDone);
    // Copied to the heap, as the context is destroyed when this function returns.
    population_ = new std::string(context->Population.PopulationFile);
  }
  static void TearDownTestSuite() {
    // Either pointer is still null if the set-up stopped early, and deleting null does nothing.
    delete root_;
    delete population_;
  }
  // the window's world view as a run leaves it: laid out, every sprite with a handle
  void SetUp() override {
    LayoutWorldView(window_.surface, window_.view);
    LoadSprites(window_.surface, window_.view, WorldOptionsRecord{});
  }
  // Opens the replay anew on each call. The record's food and bumps are indexed by animat number,
  // so entry 240 belongs to the last animat.
  static ReplayRecord Record() { return OpenReplay(*population_).record; }

  static testing::ScratchFolder* root_;
  static std::string* population_;
  std::unique_ptr<RunContext> context_ = std::make_unique<RunContext>();
  testing::RecordingWindow window_;
  RecordingDisplay display_;
};

testing::ScratchFolder* AnimatCommandsTest::root_ = nullptr;
std::string* AnimatCommandsTest::population_ = nullptr;

// Follows a whole replay from the question to the outcome. The expected scores come from the
// evaluation's record, so the test holds only if replaying repeats the evaluated life.
TEST_F(AnimatCommandsTest, ReplayOffersTheBestAndEndsAsEvaluated) {
  const ReplayRecord record = Record();
  const int best = BestReplayAnimat(record);
  window_.input_answer = std::to_string(best);
  ReplayAnimatCommand(window_, display_, *population_);

  // Asserted, not expected, because the following lines index the first question.
  ASSERT_EQ(window_.questions.size(), 1u);
  EXPECT_EQ(window_.questions[0].caption, "Replay Animat");
  EXPECT_EQ(window_.questions[0].prompt, "Animat of generation 0 to replay (1..240), by default " +
                                             std::to_string(best) + ", the best of generation 0:");
  EXPECT_EQ(window_.questions[0].default_text, std::to_string(best));
  ASSERT_EQ(display_.begins.size(), 1u);
  EXPECT_EQ(display_.begins[0].population_file, *population_);
  EXPECT_EQ(display_.begins[0].animat.animat, best);
  EXPECT_EQ(display_.begins[0].animat.generation, 0);
  EXPECT_EQ(display_.begins[0].evaluated_food, record.food[static_cast<std::size_t>(best)]);
  ASSERT_FALSE(display_.moments.empty());
  // Steps count from 0 without a gap, the starting state included, so n moments end at step n - 1.
  for (std::size_t k = 0; k < display_.moments.size(); ++k)
    EXPECT_EQ(display_.moments[k].step, static_cast<int>(k));
  // Food and bumps are running counts, so the last moment carries the totals of the life.
  EXPECT_EQ(display_.moments.back().food, record.food[static_cast<std::size_t>(best)]);
  EXPECT_EQ(display_.moments.back().bumps, record.bumps[static_cast<std::size_t>(best)]);
  // Comparing the whole list also shows that EndReplay was called exactly once.
  EXPECT_EQ(display_.outcomes,
            std::vector<std::optional<std::string>>{"The life ended as in the evaluation."});
  EXPECT_TRUE(window_.messages.empty());
  // every moment gives the window its pending messages once
  EXPECT_GE(window_.pending_events, static_cast<int>(display_.moments.size()));
}

// Takes the highest valid number and a minimised window, so the scores have to agree even when the
// animat is not drawn.
TEST_F(AnimatCommandsTest, ReplayOfAnyAnimatEndsWithItsEvaluatedScores) {
  const ReplayRecord record = Record();
  window_.input_answer = "240";
  window_.minimised = true;
  ReplayAnimatCommand(window_, display_, *population_);
  ASSERT_EQ(display_.outcomes.size(), 1u);
  EXPECT_EQ(display_.moments.back().food, record.food[240]);
  EXPECT_EQ(display_.moments.back().bumps, record.bumps[240]);
  EXPECT_EQ(display_.outcomes[0], "The life ended as in the evaluation.");
}

// The display asks for a stop once step 5 is shown. If the command checked any later, step 6 would
// be recorded as well.
TEST_F(AnimatCommandsTest, StopEndsTheReplayAfterTheStep) {
  window_.input_answer = "7";
  display_.stop_after_step = 5;
  ReplayAnimatCommand(window_, display_, *population_);
  EXPECT_EQ(display_.moments.back().step, 5);
  EXPECT_EQ(display_.outcomes, std::vector<std::optional<std::string>>{"Replay stopped."});
}

TEST_F(AnimatCommandsTest, ReplayDrawsTheWorldAtTheStartAndTheAnimatAtEveryStep) {
  window_.input_answer = "3";
  display_.stop_after_step = 2;
  ReplayAnimatCommand(window_, display_, *population_);
  const auto& calls = window_.surface.calls;
  ASSERT_FALSE(calls.empty());
  // step 0: barriers (the view cleared first), food, the animat; steps 1 and 2: each an
  // erase (a black fill) and the animat
  EXPECT_EQ(calls.front().op, "fill");
  // Checked from the end, since the number of calls at step 0 depends on how many barriers and how
  // much food the world has.
  const std::size_t n = calls.size();
  // Steps 1 and 2 account for four calls, and step 0 for at least one more.
  ASSERT_GE(n, 5u);
  // Backwards from here: the image of step 2, its erase, the image of step 1, its erase.
  EXPECT_EQ(calls[n - 1].op, "image");
  EXPECT_EQ(calls[n - 2].op, "fill");
  EXPECT_EQ(calls[n - 3].op, "image");
  EXPECT_EQ(calls[n - 4].op, "fill");
}

// Replays the same animat twice, stopping at step 0 and then at step 20. Equal numbers of surface
// calls show that the twenty further steps drew nothing.
TEST_F(AnimatCommandsTest, MinimisedReplayDrawsOnlyTheWorld) {
  window_.input_answer = "3";
  window_.minimised = true;
  display_.stop_after_step = 0;
  ReplayAnimatCommand(window_, display_, *population_);
  const std::size_t at_start = window_.surface.calls.size();
  // The surface goes on collecting across replays, so it is emptied to count the second one alone.
  window_.surface.calls.clear();
  // A fresh display also puts stop_after_step back to -1, so the new limit has to be set after
  // this line.
  display_ = RecordingDisplay{};
  window_.input_answer = "3";
  display_.stop_after_step = 20;
  ReplayAnimatCommand(window_, display_, *population_);
  EXPECT_EQ(window_.surface.calls.size(), at_start);  // nothing after step 0
}

// 241 is the first number past the range. With begins and outcomes both empty, the refusal comes
// before BeginReplay, and EndReplay is not called for it either.
TEST_F(AnimatCommandsTest, AnswerThatIsNoAnimatIsRefused) {
  window_.input_answer = "241";
  ReplayAnimatCommand(window_, display_, *population_);
  EXPECT_EQ(window_.messages, std::vector<std::string>{"\"241\" is not an animat number 1..240"});
  EXPECT_TRUE(display_.begins.empty());
  EXPECT_TRUE(display_.outcomes.empty());
}

// Cancelling ends both commands without a message, unlike a number out of range, which is
// reported.
TEST_F(AnimatCommandsTest, CancelledQuestionStartsNothing) {
  window_.input_cancelled = true;
  ReplayAnimatCommand(window_, display_, *population_);
  EXPECT_TRUE(window_.messages.empty());
  EXPECT_TRUE(display_.begins.empty());
  const std::optional<GrownBrain> brain = BrainOfAnimatCommand(window_, *population_, 1);
  EXPECT_FALSE(brain);
  EXPECT_TRUE(window_.messages.empty());
}

TEST_F(AnimatCommandsTest, ReplayWithoutRecordAsksNothing) {
  const fs::path alone = *root_ / "alone.npf";
  // Copies the population file alone, without the replay record that goes with the original.
  // Overwriting is allowed because another test makes the same alone.npf in the shared scratch
  // folder, and the tests may run in any order.
  fs::copy_file(*population_, alone, fs::copy_options::overwrite_existing);
  ReplayAnimatCommand(window_, display_, alone.string());
  ASSERT_EQ(window_.messages.size(), 1u);
  EXPECT_NE(window_.messages[0].find("Nothing to replay"), std::string::npos);
  // The record is looked for before the question, so the user is not asked for a number that could
  // not be used.
  EXPECT_TRUE(window_.questions.empty());
  EXPECT_TRUE(display_.begins.empty());
}

// The population file has already moved on to generation 1, so the evaluated genotype has to come
// from the previous file that the replay source names.
TEST_F(AnimatCommandsTest, BrainOffersTheReplaysAnimatAndGrowsItsEvaluatedGenotype) {
  const ReplaySource source = OpenReplay(*population_);
  const int best = BestReplayAnimat(source.record);
  window_.input_answer = std::to_string(best);
  // Although 1 is passed in, the brain that comes back is of generation 0, because a replay record
  // exists.
  const std::optional<GrownBrain> brain = BrainOfAnimatCommand(window_, *population_, 1);
  ASSERT_TRUE(brain);
  ASSERT_EQ(window_.questions.size(), 1u);
  EXPECT_EQ(window_.questions[0].caption, "Brain of Animat");
  EXPECT_EQ(window_.questions[0].prompt,
            "Animat of generation 0 whose brain to show (1..240), by default " +
                std::to_string(best) + ", the best of generation 0:");
  EXPECT_EQ(window_.questions[0].default_text, std::to_string(best));
  EXPECT_EQ(brain->animat, best);
  EXPECT_EQ(brain->generation, 0);
  // The expected count comes from growing the same animat directly from the replay source, so no
  // number is fixed here.
  EXPECT_EQ(BrainConnectionCount(*brain->net),
            BrainConnectionCount(*GrowEvaluatedBrain(source, best)));
  // the evaluated file's own folder is the temp folder, with none of its own inside
  EXPECT_FALSE(fs::exists(fs::path(source.previous_file).parent_path() / "_temp"));
}

// Without a record there is no best animat: the prompt loses its "by default" part, the offered
// number is 1, and the genotype is taken from the population file itself, at generation 1.
TEST_F(AnimatCommandsTest, BrainBeforeAnyEvaluationOffersAnimat1OfThePopulation) {
  const fs::path alone = *root_ / "alone.npf";
  fs::copy_file(*population_, alone, fs::copy_options::overwrite_existing);
  window_.input_answer = "5";
  const std::optional<GrownBrain> brain = BrainOfAnimatCommand(window_, alone.string(), 1);
  // Stops the test here if no brain came back, before the optional is dereferenced below.
  ASSERT_TRUE(brain);
  EXPECT_EQ(window_.questions[0].prompt, "Animat of generation 1 whose brain to show (1..240):");
  EXPECT_EQ(window_.questions[0].default_text, "1");
  EXPECT_EQ(brain->animat, 5);
  EXPECT_EQ(brain->generation, 1);
  EXPECT_EQ(BrainConnectionCount(*brain->net),
            BrainConnectionCount(*GrowAnimatBrain(alone.string(), 5)));
}

TEST_F(AnimatCommandsTest, BrainOfABadAlphabetIsAMessage) {
  const fs::path bad = *root_ / "bad.npf";
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the command reads it. Its alphabet differs from the accepted Lsys only in case, which is
  // enough to be refused.
  std::ofstream(bad, std::ios::binary) << "[Main]\r\nPopulationName=bad\r\nPopulationGeneration="
                                          "0\r\nGeneticAlphabetType=lsys\r\n\r\n";
  // Answered in advance, so the test does not depend on whether the question or the alphabet check
  // comes first.
  window_.input_answer = "1";
  EXPECT_FALSE(BrainOfAnimatCommand(window_, bad.string(), 0));
  EXPECT_EQ(
      window_.messages,
      std::vector<std::string>{"Error in npf file, bad or missing key value GeneticAlphabetType"});
}

// the texts held as strings, which print as their characters, not as their addresses
class ParseAnimatNumberTest
    : public ::testing::TestWithParam<std::pair<std::string, std::optional<int>>> {};

// The text is streamed after the comparison so that a failing row names its input.
TEST_P(ParseAnimatNumberTest, TakesOnlyAWholeNumber1To240) {
  EXPECT_EQ(ParseAnimatNumber(GetParam().first), GetParam().second) << GetParam().first;
}

// The rows convert to the string pairs of the fixture. "017" gives 17, so a leading zero does not
// mean octal, which would give 15. Signs and blanks are refused even where the number itself is in
// range, and 99999999999, too large for a 32-bit int, must give nothing instead of a wrapped
// value.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseAnimatNumberTest,
    ::testing::Values(std::pair<const char*, std::optional<int>>{"1", 1},
                      std::pair<const char*, std::optional<int>>{"240", 240},
                      std::pair<const char*, std::optional<int>>{"017", 17},
                      std::pair<const char*, std::optional<int>>{"0", std::nullopt},
                      std::pair<const char*, std::optional<int>>{"241", std::nullopt},
                      std::pair<const char*, std::optional<int>>{"-3", std::nullopt},
                      std::pair<const char*, std::optional<int>>{"+3", std::nullopt},
                      std::pair<const char*, std::optional<int>>{" 3", std::nullopt},
                      std::pair<const char*, std::optional<int>>{"3 ", std::nullopt},
                      std::pair<const char*, std::optional<int>>{"3x", std::nullopt},
                      std::pair<const char*, std::optional<int>>{"", std::nullopt},
                      std::pair<const char*, std::optional<int>>{"99999999999", std::nullopt}));

}  // namespace
}  // namespace ravlox
