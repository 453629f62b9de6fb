// The pictures of a replay video against the world drawn afresh by the window's drawing
// code, and the steps that get a frame.

#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/commands.h"
#include "app/replay.h"
#include "app/run_context.h"
#include "brain/animat_record.h"
#include "genetics/population_values.h"
#include "gui/qt_surface.h"
#include "gui/replay_video.h"
#include "platform/random.h"
#include "settings/world_options.h"
#include "support/recording_window.h"
#include "support/scratch_folder.h"
#include "view/world_view.h"
#include "world/world_grid.h"

namespace ravlox::gui {
namespace {

namespace fs = std::filesystem;

struct FrameStepCase {
  int last_step, every, frames;
};

void PrintTo(const FrameStepCase& row, std::ostream* out) {
  *out << "every " << row.every << " of " << row.last_step << " steps";
}

class FrameStepTest : public ::testing::TestWithParam<FrameStepCase> {};

TEST_P(FrameStepTest, EveryKthStepAndTheLast) {
  const FrameStepCase c = GetParam();
  int counted = 0;
  for (int step = 0; step <= c.last_step; ++step)
    counted += IsFrameStep(step, c.last_step, c.every);
  EXPECT_EQ(counted, c.frames);
  EXPECT_EQ(FrameCount(c.last_step, c.every), c.frames);
  EXPECT_TRUE(IsFrameStep(0, c.last_step, c.every));
  EXPECT_TRUE(IsFrameStep(c.last_step, c.last_step, c.every));
}

INSTANTIATE_TEST_SUITE_P(Lives, FrameStepTest,
                         ::testing::Values(FrameStepCase{262, 1, 263}, FrameStepCase{262, 10, 28},
                                           FrameStepCase{260, 10, 27}, FrameStepCase{0, 5, 1},
                                           FrameStepCase{7, 8000, 2}));

// A moment kept after the replay has moved on.
struct Moment {
  std::unique_ptr<WorldGridRecord> grid = std::make_unique<WorldGridRecord>();
  AnimatRecord state{};
};

class ReplayFramesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = new testing::ScratchFolder("frames");
    const auto context = std::make_unique<RunContext>();
    SetOptionsFolder(context->Settings, (*root_ / "options").string());
    WorldOptionsRecord& options = context->Settings.WorldOptions;
    options.GeneticAlphabetType = "Lsys";
    // every barrier shows the same picture
    options.WorldBarrierGraphicsType = "Water1";
    graphics_ = options;
    SeedRandom(context->RunRandom, 3);
    testing::RecordingWindow window;
    window.minimised = true;
    window.input_answer = "pop";
    window.dialog_answer = (*root_ / "pop").string();
    ASSERT_TRUE(NewRunCommand(*context, window));
    RunLimits one;
    one.generations = 1;
    ASSERT_EQ(StartCommand(*context, window, one), RunOutcome::kGenerationsDone);
  }
  static void TearDownTestSuite() { delete root_; }

  // The world at a moment, drawn on a fresh surface of the video's size by a fresh view,
  // or by one that drew the barriers `earlier` times before.
  static QImage DrawnWorld(const Moment& moment, const WorldOptionsRecord& graphics = graphics_,
                           int earlier = 0) {
    QtSurface surface(kVideoWorldWidth, kVideoWorldHeight);
    WorldViewRecord view;
    view.GraphicsFolder = kGraphicsFolder;
    LayoutWorldView(surface, view);
    LoadSprites(surface, view, graphics);
    for (int i = 0; i <= earlier; ++i) DrawBarriers(surface, view, *moment.grid);
    DrawFood(surface, view, *moment.grid);
    DrawAnimat(surface, view, moment.state.X, moment.state.Y, moment.state.Heading);
    return surface.Canvas().copy();
  }

  // The first and the last moment of the best animat's life, and its last step.
  static int KeepFirstAndLast(const ReplaySource& source, Moment& first, Moment& last) {
    testing::RecordingWindow window;
    int last_step = 0;
    ReplayLives(source, window, BestReplayAnimat(source.record), BestReplayAnimat(source.record),
                [&](const ReplayStep& moment) {
                  Moment& kept = moment.step == 0 ? first : last;
                  *kept.grid = moment.grid;
                  kept.state = moment.state;
                  last_step = moment.step;
                  return true;
                });
    return last_step;
  }

  // Pixels that differ in the world part of the frame, the corner text left out.
  static int Differences(const QImage& frame, const QImage& world) {
    int differences = 0;
    for (int y = 0; y < kVideoWorldHeight; ++y) {
      for (int x = 0; x < kVideoWorldWidth; ++x) {
        if (x < 320 && y < 40) continue;
        differences += frame.pixel(x, y) != world.pixel(x, y);
      }
    }
    return differences;
  }

  static constexpr const char* kGraphicsFolder = RAVLOX_GRAPHICS_FOLDER;
  static inline testing::ScratchFolder* root_ = nullptr;
  // the settings of the run, whose graphics the video shows
  static inline WorldOptionsRecord graphics_;
};

TEST_F(ReplayFramesTest, FirstAndLastFramesAreTheWorldDrawnAfresh) {
  const ReplaySource source = OpenReplay((*root_ / "pop.npf").string());
  const int animat = BestReplayAnimat(source.record);
  testing::RecordingWindow window;
  Moment first, last;
  const int last_step = KeepFirstAndLast(source, first, last);
  ASSERT_GT(last_step, 10);

  for (const bool brain : {false, true}) {
    std::vector<QImage> frames;
    int told = 0;
    ReplayFrames(graphics_, kGraphicsFolder, source, window, animat, 7, brain,
                 [&](const QImage& picture, int count) {
                   frames.push_back(picture.copy());
                   told = count;
                 });
    ASSERT_EQ(static_cast<int>(frames.size()), FrameCount(last_step, 7));
    EXPECT_EQ(told, FrameCount(last_step, 7));
    EXPECT_EQ(frames.front().height(), kVideoWorldHeight);
    EXPECT_EQ(frames.front().width() > kVideoWorldWidth, brain);
    EXPECT_EQ(frames.front().width() % 2, 0);
    EXPECT_EQ(Differences(frames.front(), DrawnWorld(first)), 0) << "brain " << brain;
    EXPECT_EQ(Differences(frames.back(), DrawnWorld(last)), 0) << "brain " << brain;
    // the eaten food is gone by the end
    EXPECT_GT(Differences(frames.back(), DrawnWorld(first)), 0);
  }
}

// Boulders show eight pictures chosen at random: each video chooses them afresh, whatever
// was drawn before it in the process, as a fresh view does.
TEST_F(ReplayFramesTest, EachVideoChoosesTheBarrierPicturesAfresh) {
  const ReplaySource source = OpenReplay((*root_ / "pop.npf").string());
  Moment first, last;
  KeepFirstAndLast(source, first, last);
  WorldOptionsRecord boulders = graphics_;
  boulders.WorldBarrierGraphicsType = "Boulder1";
  testing::RecordingWindow window;
  const auto first_frame = [&] {
    QImage picture;
    ReplayFrames(boulders, kGraphicsFolder, source, window, BestReplayAnimat(source.record), 8000,
                 false, [&](const QImage& frame, int) {
                   if (picture.isNull()) picture = frame.copy();
                 });
    return picture;
  };
  const QImage drawn = DrawnWorld(first, boulders);
  EXPECT_EQ(Differences(first_frame(), drawn), 0);
  EXPECT_EQ(Differences(first_frame(), drawn), 0);
  // the pictures do vary: another choice of them differs
  EXPECT_GT(Differences(DrawnWorld(first, boulders, 1), drawn), 0);
}

}  // namespace
}  // namespace ravlox::gui

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
