/*
 * Checks BuildDefaultWorld, which sets six rectangular barrier blocks near the places listed in
 * kBase. One test finds the blocks again in the finished grid by flood fill and matches them to
 * that table. Another replays the random draws from an equal seed, so the order and number of
 * draws are fixed as well as the result. The last builds over two differently filled grids and
 * expects the same cells.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/random.h"
#include "world/grid_helpers.h"
#include "world/world_builders.h"

namespace ravlox {
namespace {

using testing::IsBarrier;

struct Rect {
  int x1, y1, x2, y2;
  int Width() const { return x2 - x1 + 1; }
  int Height() const { return y2 - y1 + 1; }
};

constexpr Rect kBase[6] = {{10, 10, 15, 30}, {10, 50, 15, 70}, {45, 16, 50, 36},
                           {35, 56, 60, 65}, {70, 10, 90, 15}, {74, 50, 85, 55}};

// The barrier cells joined by sides or corners, as bounding boxes with their cell counts.
std::vector<std::pair<Rect, int>> BarrierComponents(const WorldGridRecord& grid) {
  // A cell is marked seen when it is pushed, not when it is popped, so it enters the stack once
  // and the count stays exact.
  std::vector<std::pair<Rect, int>> components;
  bool seen[101][81] = {};
  for (int x = 1; x <= 100; ++x) {
    for (int y = 1; y <= 80; ++y) {
      if (seen[x][y] || !IsBarrier(grid, x, y)) continue;
      Rect box{x, y, x, y};
      int count = 0;
      std::vector<std::pair<int, int>> stack{{x, y}};
      seen[x][y] = true;
      while (!stack.empty()) {
        auto [cx, cy] = stack.back();
        stack.pop_back();
        ++count;
        box = {std::min(box.x1, cx), std::min(box.y1, cy), std::max(box.x2, cx),
               std::max(box.y2, cy)};
        for (int i = cx - 1; i <= cx + 1; ++i) {
          for (int j = cy - 1; j <= cy + 1; ++j) {
            // InPlayfield has to come first: it keeps the index into seen within range and keeps
            // the border's barriers out of the component.
            if (!testing::InPlayfield(i, j) || seen[i][j] || !IsBarrier(grid, i, j)) continue;
            seen[i][j] = true;
            stack.emplace_back(i, j);
          }
        }
      }
      components.emplace_back(box, count);
    }
  }
  return components;
}

class DefaultWorldTest : public ::testing::Test {
 protected:
  std::unique_ptr<WorldGridRecord> grid_ = testing::NewGrid(CellBarrier);
};

TEST_F(DefaultWorldTest, SixSeparateShiftedBlocksInsideThePlayfield) {
  for (std::uint64_t seed = 1; seed <= 400; ++seed) {
    Random random(seed);
    BuildDefaultWorld(*grid_, random);
    ASSERT_EQ(testing::OpenBorderCells(*grid_), 0) << seed;
    ASSERT_EQ(grid_->StartClearance, 4);
    // separate components mean no two blocks overlap or touch, even at a corner
    auto components = BarrierComponents(*grid_);
    ASSERT_EQ(components.size(), 6u) << seed;
    bool matched[6] = {};
    for (const auto& [box, count] : components) {
      EXPECT_EQ(count, box.Width() * box.Height()) << "not a rectangle, seed " << seed;
      // The limits are the table's extremes moved by four: 10 - 4 = 6, 90 + 4 = 94, 70 + 4 = 74.
      EXPECT_GE(box.x1, 6);
      EXPECT_LE(box.x2, 94);
      EXPECT_GE(box.y1, 6);
      EXPECT_LE(box.y2, 74);
      int found = -1;
      for (int k = 0; k < 6; ++k) {
        const Rect& base = kBase[k];
        // Three bases measure 6 by 21, but their corners lie at least 35 cells apart in one
        // direction, so a shift of four cannot confuse them.
        if (!matched[k] && box.Width() == base.Width() && box.Height() == base.Height() &&
            std::abs(box.x1 - base.x1) <= 4 && std::abs(box.y1 - base.y1) <= 4) {
          found = k;
        }
      }
      ASSERT_GE(found, 0) << "block off its base place, seed " << seed;
      matched[found] = true;
    }
    // The areas add up to 4 * 126 + 260 + 72 = 836.
    EXPECT_EQ(testing::PlayfieldBarriers(*grid_), 836);
  }
}

TEST_F(DefaultWorldTest, EachBlockTakesItsColumnShiftThenItsRowShift) {
  Random random(77), replay(77);
  BuildDefaultWorld(*grid_, random);
  for (const Rect& base : kBase) {
    const int a = replay.Below(9) - 4;
    const int b = replay.Below(9) - 4;
    EXPECT_TRUE(IsBarrier(*grid_, base.x1 + a, base.y1 + b));
    EXPECT_TRUE(IsBarrier(*grid_, base.x2 + a, base.y2 + b));
    EXPECT_FALSE(IsBarrier(*grid_, base.x1 + a - 1, base.y1 + b));
    EXPECT_FALSE(IsBarrier(*grid_, base.x2 + a, base.y2 + b + 1));
  }
  // Equal next draws show that the build took the same twelve draws, two for each block.
  EXPECT_EQ(random.Below(1000000), replay.Below(1000000));
}

TEST_F(DefaultWorldTest, RebuildsFromScratch) {
  Random first(3), second(3);
  BuildDefaultWorld(*grid_, first);
  auto fresh = testing::NewGrid(CellFree);
  for (int x = 1; x <= 100; x += 3) fresh->At(x, 40).Kind = CellBarrier;
  BuildDefaultWorld(*fresh, second);
  EXPECT_TRUE(testing::SameKinds(*grid_, *fresh));
}

}  // namespace
}  // namespace ravlox
