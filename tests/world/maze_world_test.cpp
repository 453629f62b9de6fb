/*
 * Tests how mazes of rooms become grid cells, both through the full builders BuildMaze1World and
 * BuildMaze2World and through the renderers alone. Maze 1 carves visited rooms out of solid
 * barrier, while maze 2 draws walls on open ground. The builder tests run many seeds over one
 * shared grid, so each build also has to replace what the last one left. The renderer tests set up
 * a MazeState by hand, which gives exact cells to expect.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/random.h"
#include "support/recording_window.h"
#include "world/grid_helpers.h"
#include "world/maze.h"
#include "world/world_builders.h"

namespace ravlox {
namespace {

using testing::IsBarrier;

// Cells outside the playfield are skipped, so an area wholly outside counts as solid of either
// kind. A false result for one kind does not prove the other; callers ask for both to detect a
// mixed area.
bool Solid(const WorldGridRecord& grid, int x, int y, int width, int height, bool barrier) {
  for (int i = x; i < x + width; ++i) {
    for (int j = y; j < y + height; ++j) {
      if (testing::InPlayfield(i, j) && IsBarrier(grid, i, j) != barrier) return false;
    }
  }
  return true;
}

// Open cells reached from (x, y) by steps to a side.
int ReachableOpenCells(const WorldGridRecord& grid, int x, int y) {
  bool seen[101][81] = {};
  std::vector<std::pair<int, int>> stack{{x, y}};
  // The start is counted without a check, so the caller must pass an open cell of the playfield.
  seen[x][y] = true;
  int reached = 0;
  while (!stack.empty()) {
    auto [cx, cy] = stack.back();
    stack.pop_back();
    ++reached;
    const int next[4][2] = {{cx + 1, cy}, {cx - 1, cy}, {cx, cy + 1}, {cx, cy - 1}};
    for (const auto& [nx, ny] : next) {
      if (!testing::InPlayfield(nx, ny) || seen[nx][ny] || IsBarrier(grid, nx, ny)) continue;
      seen[nx][ny] = true;
      stack.emplace_back(nx, ny);
    }
  }
  return reached;
}

class MazeWorldTest : public ::testing::Test {
 protected:
  // The window lives through all seeds of a test, so its event count is a running total.
  testing::RecordingWindow window_;
  std::unique_ptr<WorldGridRecord> grid_ = testing::NewGrid(CellFree);
};

TEST_F(MazeWorldTest, Maze1CarvesRoomsJoinedIntoOneTree) {
  int built = 0;
  for (std::uint64_t seed = 1; seed <= 80; ++seed) {
    Random random(seed);
    // Set to a value other than the expected 1, so that the check below proves the builder wrote
    // it.
    grid_->StartClearance = 2;
    if (!BuildMaze1World(*grid_, random, window_)) continue;
    ++built;
    ASSERT_EQ(grid_->StartClearance, 1);
    ASSERT_EQ(testing::OpenBorderCells(*grid_), 0);
    // The last room column covers x = 96 to 99 and the last room row y = 76 to 79, so column 100
    // and row 80 hold their outer walls.
    ASSERT_TRUE(Solid(*grid_, 100, 1, 1, 80, true));
    ASSERT_TRUE(Solid(*grid_, 1, 80, 100, 1, true));
    int rooms = 0, doorways = 0, first_x = 0, first_y = 0;
    for (int r = 0; r < 16; ++r) {
      for (int c = 0; c < 20; ++c) {
        // Rooms repeat every five cells, four open and one wall: column 2 covers x = 11 to 14 with
        // its east wall at 15.
        const int ox = 5 * c + 1, oy = 5 * r + 1;
        const bool open = Solid(*grid_, ox, oy, 4, 4, false);
        ASSERT_TRUE(open || Solid(*grid_, ox, oy, 4, 4, true)) << "a room half carved";
        ASSERT_TRUE(IsBarrier(*grid_, ox + 4, oy + 4)) << "wall corner opened";
        if (!open) continue;
        if (rooms++ == 0) first_x = ox, first_y = oy;
        // doorways are four wide and one thick, or the wall stays whole
        const bool east = Solid(*grid_, ox + 4, oy, 1, 4, false);
        ASSERT_TRUE(east || Solid(*grid_, ox + 4, oy, 1, 4, true));
        const bool south = Solid(*grid_, ox, oy + 4, 4, 1, false);
        ASSERT_TRUE(south || Solid(*grid_, ox, oy + 4, 4, 1, true));
        doorways += (east && c < 19 ? 1 : 0) + (south && r < 15 ? 1 : 0);
      }
    }
    // The main path crosses all 20 columns, so it visits at least 20 rooms.
    ASSERT_GE(rooms, 20);
    ASSERT_EQ(doorways, rooms - 1) << "rooms do not form a tree, seed " << seed;
    // A room has 16 cells and a doorway 4: 20 rooms with 19 doorways give 320 + 76 = 396. A
    // smaller number means that some room is cut off.
    ASSERT_EQ(ReachableOpenCells(*grid_, first_x, first_y), 16 * rooms + 4 * doorways)
        << "rooms not all joined, seed " << seed;
  }
  EXPECT_GT(built, 20);
  EXPECT_GT(window_.pending_events, 0);
}

TEST_F(MazeWorldTest, Maze1ThatGivesUpLeavesNoStartCell) {
  int failures = 0;
  for (std::uint64_t seed = 1; seed <= 100 && failures < 3; ++seed) {
    Random random(seed);
    grid_->StartClearance = 2;
    if (BuildMaze1World(*grid_, random, window_)) continue;
    ++failures;
    // A failed build must leave the clearance as it was.
    EXPECT_EQ(grid_->StartClearance, 2);
    // The whole playfield, 100 by 80, is barrier, although the grid began free.
    EXPECT_EQ(testing::PlayfieldBarriers(*grid_), 8000);
    EXPECT_EQ(testing::OpenBorderCells(*grid_), 0);
  }
  EXPECT_GT(failures, 0);
}

TEST_F(MazeWorldTest, Maze2DrawsWalledBlocksOpenOnEverySide) {
  int built = 0;
  for (std::uint64_t seed = 1; seed <= 80; ++seed) {
    Random random(seed);
    grid_->StartClearance = 2;
    if (!BuildMaze2World(*grid_, random, window_)) continue;
    ++built;
    ASSERT_EQ(grid_->StartClearance, 4);
    ASSERT_EQ(testing::OpenBorderCells(*grid_), 0);
    ASSERT_TRUE(Solid(*grid_, 1, 1, 6, 80, false)) << "west strip, seed " << seed;
    ASSERT_TRUE(Solid(*grid_, 1, 1, 100, 2, false)) << "north strip, seed " << seed;
    for (int r = 0; r < 13; ++r) {
      for (int c = 0; c < 15; ++c) {
        // Blocks repeat every six cells, a 4 by 4 room with walls two thick to the east and south,
        // after margins of six columns and two rows. The last block starts at (91, 75), and its
        // walls end at x = 96 and y = 80.
        const int ox = 6 * c + 7, oy = 6 * r + 3;
        ASSERT_TRUE(Solid(*grid_, ox, oy, 4, 4, false)) << "rooms are always open";
        // a block's corner pillar stands unless the block was never drawn
        const bool pillar = Solid(*grid_, ox + 4, oy + 4, 2, 2, true);
        ASSERT_TRUE(pillar || Solid(*grid_, ox + 4, oy + 4, 2, 2, false));
        const bool east_wall = Solid(*grid_, ox + 4, oy, 2, 4, true);
        ASSERT_TRUE(east_wall || Solid(*grid_, ox + 4, oy, 2, 4, false)) << "doorway not 2x4";
      }
    }
  }
  EXPECT_GT(built, 60);
}

TEST(RenderMaze2Test, WithEveryCellVisitedTheRightAndBottomStripsAreOpen) {
  auto maze = std::make_unique<MazeState>(15, 13);
  // Only the visited flags are set, and no passage is opened, so the walls between rooms must all
  // be drawn.
  std::memset(maze->Visited, 1, sizeof maze->Visited);
  auto grid = testing::NewGrid(CellFree);
  RenderMaze2(*grid, *maze);
  // Columns 95 and 96 would hold the last blocks' east walls, so this shows that those are left
  // out; rows 79 and 80 below do the same for the south walls.
  EXPECT_TRUE(Solid(*grid, 95, 1, 6, 80, false));
  EXPECT_TRUE(Solid(*grid, 1, 79, 100, 2, false));
  EXPECT_TRUE(Solid(*grid, 1, 1, 6, 80, false));
  EXPECT_TRUE(Solid(*grid, 1, 1, 100, 2, false));
  // no passages: every room is walled in on the inner sides, pillars included
  EXPECT_TRUE(Solid(*grid, 11, 3, 2, 6, true));
  EXPECT_TRUE(Solid(*grid, 7, 7, 6, 2, true));
  EXPECT_EQ(testing::OpenBorderCells(*grid), 0);
}

TEST(RenderMaze1Test, DoorwayOpensOnlyBetweenVisitedRooms) {
  auto maze = std::make_unique<MazeState>(20, 16);
  MarkVisited(*maze, 0, 0);
  MarkVisited(*maze, 1, 0);
  OpenPassage(*maze, {0, 0}, {1, 0});
  OpenPassage(*maze, {1, 0}, {1, 1});  // (1, 1) stays unvisited
  auto grid = testing::NewGrid(CellBarrier);
  RenderMaze1(*grid, *maze);
  // Two rooms of 16 cells and one doorway of 4 are carved, and nothing for the passage to (1, 1).
  EXPECT_EQ(testing::PlayfieldBarriers(*grid), 8000 - 16 - 4 - 16);
  EXPECT_TRUE(Solid(*grid, 5, 1, 1, 4, false));
  EXPECT_TRUE(Solid(*grid, 6, 5, 4, 1, true));
}

}  // namespace
}  // namespace ravlox
