// The lives on worker threads against the lives one after another: the same scores, captions
// and progress reports, in animat order, and a Stop that ends them.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/evaluation.h"
#include "app/generation_world.h"
#include "app/run_context.h"
#include "app/run_control.h"
#include "brain/neuron_net.h"
#include "genetics/population_values.h"
#include "platform/random.h"
#include "settings/world_options.h"
#include "support/recording_window.h"
#include "support/scratch_folder.h"
#include "world/world_grid.h"

namespace ravlox {
namespace {

namespace fs = std::filesystem;

// Makes one population, one world and one set of life seeds from fixed random seeds. Evaluate can
// then be called repeatedly in a test with a different thread count, and differences in the
// results can come only from how the lives were run.
class ParallelEvaluationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetOptionsFolder(context_->Settings, (root_ / "options").string());
    WorldOptionsRecord& options = context_->Settings.WorldOptions;
    options.GeneticAlphabetType = "Lsys";
    options.WorldType = "Pac-man1";
    context_->Settings.RunParameters.Lifetime = 300;  // short lives, some ended by the lifetime
    SeedRandom(context_->RunRandom, 23);
    testing::RecordingWindow window;
    // These are the answers the recording window gives when New Run asks for a name and a file.
    window.input_answer = "pop";
    window.dialog_answer = (root_ / "pop").string();
    ASSERT_TRUE(NewRunCommand(*context_, window));
    ASSERT_TRUE(BuildGenerationWorld(grid_, window, options.WorldType, 77));
    Random random(78);
    // The seeds are drawn once, before any evaluation, so that the sequential and the parallel
    // runs give each life the same seed.
    seeds_ = DrawLifeSeeds(random);
  }
  // One evaluation of generation 0 on `threads` worker threads (1: one life after another).
  AnimatRecordTable Evaluate(int threads, testing::RecordingWindow& window) {
    context_->RunControl.StopRequested = false;  // as Start leaves it
    window.minimised = true;
    AnimatRecordTable records;
    // Animats are numbered from 1, so slot 0 of the table gets no number here.
    for (int n = 1; n <= kAnimats; ++n) records[n].Number = static_cast<std::uint16_t>(n);
    // The evaluation works on a copy of the grid, so that a second call in the same test starts
    // from the world as it was built.
    WorldGridRecord grid = grid_;
    auto net = AllocateNeuronNet();
    const EvaluationInputs in{{context_->Settings.WorldOptions, context_->Settings.RunParameters,
                               context_->Population, 0, threads},
                              seeds_};
    GenerationState state{grid, records, *net};
    EvaluateGeneration(in, state, context_->RunControl, window);
    return records;
  }

  std::unique_ptr<RunContext> context_ = std::make_unique<RunContext>();
  testing::ScratchFolder root_{"parallel-evaluation"};
  WorldGridRecord grid_;
  LifeSeeds seeds_{};
};

TEST_F(ParallelEvaluationTest, ScoresCaptionsAndReportsAsOneLifeAfterAnother) {
  testing::RecordingWindow sequential_window;
  const AnimatRecordTable sequential = Evaluate(1, sequential_window);
  // One report comes before any life has ended and one after each life, which makes kAnimats + 1.
  ASSERT_EQ(sequential_window.evaluation_progress.size(), static_cast<std::size_t>(kAnimats) + 1);
  // Both worker counts are held against the same sequential result. Captions and reports are
  // compared as whole sequences, so workers that finish out of order must not change the order in
  // which lives are reported.
  for (int threads : {2, 5}) {
    testing::RecordingWindow window;
    const AnimatRecordTable parallel = Evaluate(threads, window);
    for (int n = 1; n <= kAnimats; ++n) {
      EXPECT_EQ(parallel[n].FoodEaten, sequential[n].FoodEaten) << n;
      EXPECT_EQ(parallel[n].Bumps, sequential[n].Bumps) << n;
      EXPECT_EQ(parallel[n].X, sequential[n].X) << n;
      EXPECT_EQ(parallel[n].Heading, sequential[n].Heading) << n;
    }
    EXPECT_EQ(window.captions, sequential_window.captions) << threads;
    EXPECT_EQ(window.evaluation_progress, sequential_window.evaluation_progress) << threads;
  }
}

TEST_F(ParallelEvaluationTest, AStopEndsTheLivesWithTheReportsInOrder) {
  context_->Settings.RunParameters.Lifetime =
      8000;  // lives long enough that a Stop meets most of them
  testing::RecordingWindow window;
  // Requests the stop from inside the evaluation, at the first pending event after the 21st
  // report, so some lives are complete and others are not.
  window.on_pending_events = [&] {
    if (window.evaluation_progress.size() > 20) context_->RunControl.StopRequested = true;
  };
  const AnimatRecordTable records = Evaluate(3, window);
  EXPECT_TRUE(context_->RunControl.StopRequested);
  const auto& reports = window.evaluation_progress;
  ASSERT_GT(reports.size(), 20u);
  // Fewer reports than a full evaluation gives proves that the stop cut it short.
  EXPECT_LT(reports.size(), static_cast<std::size_t>(kAnimats) + 1);
  int best = 0;
  for (std::size_t k = 0; k < reports.size(); ++k) {
    const int lives = static_cast<int>(k);
    // Report k must cover exactly animats 1 to k, with the highest food among them. If the first
    // three ate 3, 7 and 5, the reports are {0,0,0}, {0,1,3}, {0,2,7} and {0,3,7}.
    if (lives > 0) best = std::max(best, records[lives].FoodEaten);
    EXPECT_EQ(reports[k], (std::array<int, 3>{0, lives, best})) << k;
  }
  // a stopped evaluation names no animat in the caption
  EXPECT_TRUE(window.captions.empty());
}

}  // namespace
}  // namespace ravlox
