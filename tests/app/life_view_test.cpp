/*
 * Runs single display steps against a window that records its drawing calls, and checks what was
 * drawn, where and in what order. The fixture passes 4, 5 as the old cell, a stop callback with a
 * constant answer and a second callback that returns 0. Tests prepare the animat or the window
 * first, then compare the recorded operations and the count of pending events.
 */
#include "app/life_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/world_options.h"
#include "support/recording_window.h"

namespace ravlox {
namespace {

std::vector<std::string> Ops(const testing::RecordingWindow& window) {
  std::vector<std::string> ops;
  for (const auto& call : window.surface.calls) ops.push_back(call.op);
  return ops;
}

class ShowLifeStepTest : public ::testing::Test {
 protected:
  bool Show(bool stopped) {
    return ShowLifeStep(
        window_, animat_, 4, 5, [stopped] { return stopped; }, [] { return 0; });
  }
  testing::RecordingWindow window_;
  AnimatRecord animat_{};
};

TEST_F(ShowLifeStepTest, ErasesTheOldCellThenDrawsTheAnimatThenPaces) {
  LayoutWorldView(window_.surface, window_.view);
  LoadSprites(window_.surface, window_.view,
              WorldOptionsRecord{});  // the recording surface gives every image a handle
  // Drops whatever layout and sprite loading recorded, so that calls 0 and 1 below belong to the
  // step itself.
  window_.surface.calls.clear();
  animat_.X = 5;
  animat_.Y = 6;
  animat_.Heading = 'e';
  EXPECT_TRUE(Show(false));
  EXPECT_EQ(Ops(window_), (std::vector<std::string>{"fill", "image"}));
  const CellRect old_cell = CellRectangle(window_.view, 4, 5),
                 new_cell = CellRectangle(window_.view, 5, 6);
  EXPECT_EQ(window_.surface.calls[0].left, old_cell.left);
  EXPECT_EQ(window_.surface.calls[0].top, old_cell.top);
  EXPECT_EQ(window_.surface.calls[0].rgb, kBlack);
  EXPECT_EQ(window_.surface.calls[1].left, new_cell.left);
  EXPECT_EQ(window_.surface.calls[1].top, new_cell.top);
  EXPECT_EQ(window_.pending_events, 1);
}

// No sprites are loaded here because the step must return before it reaches the image; the single
// fill shows that the stop takes effect after the erase.
TEST_F(ShowLifeStepTest, StopAfterTheEraseLeavesTheAnimatUndrawnAndUnpaced) {
  animat_.Heading = 'e';
  EXPECT_FALSE(Show(true));
  EXPECT_EQ(Ops(window_), std::vector<std::string>{"fill"});
  EXPECT_EQ(window_.pending_events, 0);
}

TEST_F(ShowLifeStepTest, MinimisedWindowIsNotDrawnButPaced) {
  window_.minimised = true;
  animat_.Heading = 'e';
  EXPECT_TRUE(Show(false));
  EXPECT_TRUE(window_.surface.calls.empty());
  EXPECT_EQ(window_.pending_events, 1);
}

}  // namespace
}  // namespace ravlox
