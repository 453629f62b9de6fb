/*
 * Tests the room-level maze: growing it with GrowMaze, and the cell operations OpenPassage,
 * MarkVisited, IsUnvisited and PickUnvisitedNeighbour. GrowMaze first runs a main path from the
 * west column to the east one, then adds branches, and it returns false when the main path uses up
 * its budget. Several tests hold a second Random with the same seed and repeat the expected draws,
 * so the order of draws is part of the contract. Others check properties over many seeds, with a
 * final count that keeps them from passing on no mazes at all.
 */
#include "world/maze.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/random.h"
#include "support/fingerprint.h"
#include "support/recording_window.h"
#include "support/row_name.h"

namespace ravlox {
namespace {

using testing::PrintTo;  // rows print as their names

// The casts are needed because brace initialisation refuses to narrow an int variable to 16 bits.
MazeCell Cell(int column, int row) {
  return {static_cast<std::int16_t>(column), static_cast<std::int16_t>(row)};
}

// Only the east and south sides are counted, so a passage stored on both of its cells counts once.
int CountPassages(const MazeState& maze) {
  int count = 0;
  for (int r = 0; r < maze.rows; ++r) {
    for (int c = 0; c < maze.columns; ++c) {
      count += maze.Passage[r][c][kEast] ? 1 : 0;
      count += maze.Passage[r][c][kSouth] ? 1 : 0;
    }
  }
  return count;
}

int CountVisited(const MazeState& maze) {
  return maze.columns * maze.rows - CountUnvisited(maze);
}

// Visited cells reached from `start` through open passages.
int ReachableThroughPassages(const MazeState& maze, MazeCell start) {
  bool seen[kMazeMaxRows][kMazeMaxColumns] = {};
  std::vector<MazeCell> stack{start};
  seen[start.row][start.column] = true;
  int reached = 0;
  // The order must match the values of the side constants, since side indexes both this table and
  // Passage.
  const int step[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};  // by side
  while (!stack.empty()) {
    MazeCell cell = stack.back();
    stack.pop_back();
    ++reached;
    for (int side = 0; side < 4; ++side) {
      if (!maze.Passage[cell.row][cell.column][side]) continue;
      const int c = cell.column + step[side][0], r = cell.row + step[side][1];
      // The bounds are those of this maze, which may be smaller than the arrays.
      if (c < 0 || c >= maze.columns || r < 0 || r >= maze.rows || seen[r][c]) continue;
      seen[r][c] = true;
      stack.push_back(Cell(c, r));
    }
  }
  return reached;
}

// What the mazes of a range of seeds are, bit for bit, and the draw that follows each. A
// replay builds its generation's world again from the generation's seed, so the maze a seed
// gives must never change.
std::uint64_t MazesOfSeeds(int columns, int rows) {
  // The fingerprint takes in the result of failed builds too, so a seed that starts or stops
  // succeeding changes it.
  testing::Fingerprint print;
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    Random random(seed);
    testing::RecordingWindow window;
    auto maze = std::make_unique<MazeState>(columns, rows);
    print.AddValue(GrowMaze(*maze, random, window));
    // One more draw after the build shows a change in how many draws were taken, even when the
    // maze itself comes out the same.
    print.AddValue(random.Below(1000000));
    // Whole arrays go in as raw bytes, so changing their dimensions or element type alters the
    // expected numbers even if the mazes stay equal.
    print.Add(maze->Visited, sizeof maze->Visited);
    print.Add(maze->Passage, sizeof maze->Passage);
    print.AddValue(maze->main_path_steps);
    print.AddValue(maze->branch_passes);
    print.AddValue(maze->branch_count);
    for (int b = 0; b < maze->branch_count; ++b) print.AddValue(maze->branch_lengths[b]);
  }
  return print.Value();
}

// A failure here means that some seed now gives another maze or leaves the generator in another
// state, which breaks replays; new numbers are right only if that is intended.
TEST(GrowMazeTest, EverySeedBuildsTheMazeItAlwaysBuilt) {
  EXPECT_EQ(MazesOfSeeds(20, 16), 10620873730041769471ull);
  EXPECT_EQ(MazesOfSeeds(15, 13), 16308107651188776032ull);
}

TEST(GrowMazeTest, ACorridorIsOneStraightPathWithNothingToBranchInto) {
  // one row of rooms: the only unvisited neighbour is always the next room east
  Random random(1);
  testing::RecordingWindow window;
  auto maze = std::make_unique<MazeState>(5, 1);
  ASSERT_TRUE(GrowMaze(*maze, random, window));
  ASSERT_EQ(maze->path_length, 5);
  for (int c = 0; c < 5; ++c) {
    EXPECT_EQ(maze->path[c].column, c);
    EXPECT_EQ(maze->path[c].row, 0);
    EXPECT_EQ(maze->Passage[0][c][kWest], c > 0) << c;
    EXPECT_EQ(maze->Passage[0][c][kEast], c < 4) << c;
    EXPECT_FALSE(maze->Passage[0][c][kNorth] || maze->Passage[0][c][kSouth]) << c;
  }
  // The start room takes no step, so five rooms need four steps.
  EXPECT_EQ(maze->main_path_steps, 4);
  EXPECT_EQ(maze->branch_passes, 0);
  EXPECT_EQ(maze->branch_count, 0);
}

TEST(GrowMazeTest, TheMainPathDrawsItsStartRowThenOneOfTheUnvisitedNeighbours) {
  // two by two rooms: the start row is drawn from 0..1; from (0, row) the unvisited
  // neighbours, taken north, south, west, east, are the other row's room and the room east,
  // and one of the two is drawn; from the other row's room only the room east is left
  int east_first = 0;
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    Random random(seed), draws(seed);
    const int row = draws.Below(2);
    // Index 0 is the room in the other row, whether that lies north or south, and index 1 is the
    // room east, because east comes last in the order.
    const bool east = draws.Below(2) == 1;
    east_first += east ? 1 : 0;
    testing::RecordingWindow window;
    auto maze = std::make_unique<MazeState>(2, 2);
    ASSERT_TRUE(GrowMaze(*maze, random, window));
    // Going east at once reaches the last column with two rooms; going through the other row first
    // takes three.
    ASSERT_EQ(maze->path_length, east ? 2 : 3) << seed;
    EXPECT_EQ(maze->path[0].column, 0);
    EXPECT_EQ(maze->path[0].row, row) << seed;
    if (east) {
      EXPECT_EQ(maze->path[1].column, 1);
      EXPECT_EQ(maze->path[1].row, row) << seed;
    } else {
      EXPECT_EQ(maze->path[1].column, 0);
      EXPECT_EQ(maze->path[1].row, 1 - row) << seed;
      EXPECT_EQ(maze->path[2].column, 1);
      EXPECT_EQ(maze->path[2].row, 1 - row) << seed;
    }
    EXPECT_EQ(maze->main_path_steps, maze->path_length - 1) << seed;
  }
  // Both choices must turn up among the 20 seeds, or one branch above would go untested.
  EXPECT_GT(east_first, 0);
  EXPECT_LT(east_first, 20);
}

struct MazeSize {
  const char* name;
  int columns, rows;
};

// The leading colons are needed: inside ravlox, plain testing names the project's own test
// namespace, not GoogleTest's.
class GrowMazeTest : public ::testing::TestWithParam<MazeSize> {};

TEST_P(GrowMazeTest, PassagesFormOneTreeOverTheVisitedCells) {
  int built = 0;
  for (std::uint64_t seed = 1; seed <= 60; ++seed) {
    Random random(seed);
    testing::RecordingWindow window;
    auto maze = std::make_unique<MazeState>(GetParam().columns, GetParam().rows);
    // Seeds whose main path gives up are skipped here; GivingUpSpendsTheWholeBudget covers them.
    if (!GrowMaze(*maze, random, window)) continue;
    ++built;
    ASSERT_EQ(maze->path[0].column, 0);
    // A finished main path runs from column 0 to the last column.
    ASSERT_EQ(maze->path[maze->path_length - 1].column, GetParam().columns - 1);
    for (int i = 1; i < maze->path_length; ++i) {
      const int distance = std::abs(maze->path[i].column - maze->path[i - 1].column) +
                           std::abs(maze->path[i].row - maze->path[i - 1].row);
      ASSERT_EQ(distance, 1) << "the path jumps";
    }
    // One passage fewer than cells, together with the reachability check below, proves a tree: 320
    // visited cells need exactly 319 passages, and one more would close a loop.
    ASSERT_EQ(CountPassages(*maze), CountVisited(*maze) - 1) << seed;
    ASSERT_EQ(ReachableThroughPassages(*maze, maze->path[0]), CountVisited(*maze)) << seed;
    for (int r = 0; r < maze->rows; ++r) {
      for (int c = 0; c < maze->columns; ++c) {
        bool any = false;
        for (bool open : maze->Passage[r][c]) any = any || open;
        // This works both ways: an unvisited cell has no open side, and a visited one has at least
        // one.
        ASSERT_EQ(any, maze->Visited[r][c]) << "passage at an unvisited cell";
      }
    }
    ASSERT_LE(maze->branch_count, kMazeBranchLimit);
    for (int b = 0; b < maze->branch_count; ++b) {
      ASSERT_GE(maze->branch_lengths[b], 1);
      ASSERT_LE(maze->branch_lengths[b], kMazeBranchMaxLength);
    }
    // Branching ends for one of two reasons: no unvisited cell is left, or the pass limit is
    // reached.
    ASSERT_TRUE(CountUnvisited(*maze) == 0 || maze->branch_passes == kMazeBranchPassLimit);
    // Events are handled once per ten main path steps and once per fifty branch passes. The two
    // divisions round down separately: 95 steps and 120 passes give 9 + 2 = 11.
    ASSERT_EQ(window.pending_events, maze->main_path_steps / 10 + maze->branch_passes / 50);
  }
  // Guards against a loop in which nearly all seeds were skipped.
  EXPECT_GT(built, 20);
}

INSTANTIATE_TEST_SUITE_P(Sizes, GrowMazeTest,
                         ::testing::Values(MazeSize{"Maze1", 20, 16}, MazeSize{"Maze2", 15, 13}),
                         testing::RowName());

TEST(GrowMazeTest, GivingUpSpendsTheWholeBudget) {
  int failures = 0;
  for (std::uint64_t seed = 1; seed <= 100; ++seed) {
    Random random(seed);
    testing::RecordingWindow window;
    auto maze = std::make_unique<MazeState>(20, 16);
    if (GrowMaze(*maze, random, window)) continue;
    ++failures;
    EXPECT_EQ(maze->main_path_steps, kMazeMainPathBudget);
    // No branch pass runs after a failed main path, so the events below come from the main path
    // alone.
    EXPECT_EQ(maze->branch_passes, 0);
    EXPECT_EQ(window.pending_events, kMazeMainPathBudget / 10);
  }
  EXPECT_GT(failures, 0);
}

TEST(GrowMazeTest, PendingEventsLetAStopRequestRunDuringTheBuild) {
  Random random(2);
  testing::RecordingWindow window;
  int calls = 0;
  // The hook stands in for the code that would handle a stop request; the test needs it to run
  // each time the window counts a call.
  window.on_pending_events = [&calls] { ++calls; };
  auto maze = std::make_unique<MazeState>(15, 13);
  GrowMaze(*maze, random, window);
  EXPECT_GT(calls, 0);
  EXPECT_EQ(calls, window.pending_events);
}

// One target cell as seen from (5, 5), with the side expected to open on each of the two cells.
struct PassageCase {
  const char* name;
  int to_column, to_row;
  int from_side, to_side;  // -1: nothing opens
};

class OpenPassageTest : public ::testing::TestWithParam<PassageCase> {};

TEST_P(OpenPassageTest, OpensBothSidesOfTheSharedWall) {
  const PassageCase& c = GetParam();
  auto maze = std::make_unique<MazeState>(20, 16);
  OpenPassage(*maze, Cell(5, 5), Cell(c.to_column, c.to_row));
  for (int side = 0; side < 4; ++side) {
    // With from_side at -1 no side matches, so all four must stay closed.
    EXPECT_EQ(maze->Passage[5][5][side], side == c.from_side) << side;
  }
  if (c.to_side >= 0) {
    EXPECT_TRUE(maze->Passage[c.to_row][c.to_column][c.to_side]);
  }
  const int expected = c.from_side >= 0 ? 1 : 0;
  // The total shows that no other wall opened. A passage west of (5, 5) is counted as the east
  // side of (4, 5), so it still gives 1.
  EXPECT_EQ(CountPassages(*maze), expected);
}

INSTANTIATE_TEST_SUITE_P(Neighbours, OpenPassageTest,
                         ::testing::Values(PassageCase{"East", 6, 5, kEast, kWest},
                                           PassageCase{"West", 4, 5, kWest, kEast},
                                           PassageCase{"South", 5, 6, kSouth, kNorth},
                                           PassageCase{"North", 5, 4, kNorth, kSouth},
                                           PassageCase{"Diagonal", 6, 6, -1, -1},
                                           PassageCase{"TwoAway", 7, 5, -1, -1},
                                           PassageCase{"Itself", 5, 5, -1, -1}),
                         testing::RowName());

TEST(MazeCellsTest, OutsideTheMazeIsNeverUnvisitedAndCannotBeMarked) {
  auto maze = std::make_unique<MazeState>(15, 13);
  EXPECT_TRUE(IsUnvisited(*maze, 0, 0));
  // Columns run from 0 to 14 and rows from 0 to 12, so this is the last cell inside.
  EXPECT_TRUE(IsUnvisited(*maze, 14, 12));
  EXPECT_FALSE(IsUnvisited(*maze, -1, 0));
  EXPECT_FALSE(IsUnvisited(*maze, 15, 0));
  EXPECT_FALSE(IsUnvisited(*maze, 0, 13));
  MarkVisited(*maze, 15, 3);
  MarkVisited(*maze, -1, 3);
  MarkVisited(*maze, 3, 13);
  // All 195 cells are still unvisited, so the three marks outside were ignored rather than moved
  // to a cell inside.
  EXPECT_EQ(CountUnvisited(*maze), 15 * 13);
  MarkVisited(*maze, 3, 4);
  EXPECT_FALSE(IsUnvisited(*maze, 3, 4));
  EXPECT_EQ(CountUnvisited(*maze), 15 * 13 - 1);
}

TEST(PickUnvisitedNeighbourTest, CornerCellOffersOnlyCellsInsideTheMaze) {
  auto maze = std::make_unique<MazeState>(20, 16);
  bool south = false, east = false;
  for (std::uint64_t seed = 1; seed <= 50; ++seed) {
    Random random(seed);
    MazeCell next{};
    ASSERT_TRUE(PickUnvisitedNeighbour(*maze, 0, 0, random, next));
    // Both neighbours must appear over the 50 seeds; a picker stuck on one of them would pass the
    // check inside the loop.
    south = south || (next.column == 0 && next.row == 1);
    east = east || (next.column == 1 && next.row == 0);
    ASSERT_TRUE((next.column == 0 && next.row == 1) || (next.column == 1 && next.row == 0));
  }
  EXPECT_TRUE(south && east);
}

TEST(PickUnvisitedNeighbourTest, DrawsAnIndexAmongNorthSouthWestEast) {
  auto maze = std::make_unique<MazeState>(20, 16);
  // With all four neighbours free, the draw indexes this list directly: a draw of 2 gives (6, 7),
  // the cell to the west. Reordering the candidates would change the maze of a seed.
  const MazeCell order[4] = {Cell(7, 6), Cell(7, 8), Cell(6, 7), Cell(8, 7)};
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    Random random(seed), replay(seed);
    MazeCell next{};
    ASSERT_TRUE(PickUnvisitedNeighbour(*maze, 7, 7, random, next));
    const MazeCell expected = order[replay.Below(4)];
    ASSERT_EQ(next.column, expected.column);
    ASSERT_EQ(next.row, expected.row);
  }
}

TEST(PickUnvisitedNeighbourTest, NoneWhenAllNeighboursAreVisited) {
  auto maze = std::make_unique<MazeState>(20, 16);
  // These are the corner's two neighbours inside the maze, so no candidate is left and the
  // function must return false.
  MarkVisited(*maze, 0, 1);
  MarkVisited(*maze, 1, 0);
  Random random(1);
  MazeCell next{};
  EXPECT_FALSE(PickUnvisitedNeighbour(*maze, 0, 0, random, next));
}

}  // namespace
}  // namespace ravlox
