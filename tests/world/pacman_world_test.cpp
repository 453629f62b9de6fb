/*
 * Tests the recursive division world: PlaceDividingWall for one wall, DivideRegion for cutting up
 * a region, and BuildPacmanWorld for the whole. A wall is three cells thick, with a wide doorway
 * of six cells and, when it is long enough, narrow ones of a single cell. The tests of single
 * walls call PlaceDividingWall on fresh grids and read the chosen position and doorway from the
 * DividingWall it fills in. The world tests look only at the finished grid.
 */
#include <gtest/gtest.h>

#include "platform/random.h"
#include "support/row_name.h"
#include "world/grid_helpers.h"
#include "world/world_builders.h"

namespace ravlox {
namespace {

using testing::PrintTo;  // rows print as their names

using testing::IsBarrier;

// Reads cells along (a) and across (b) a wall of either orientation.
bool BarrierAt(const WorldGridRecord& grid, bool horizontal, int a, int b) {
  return horizontal ? IsBarrier(grid, a, b) : IsBarrier(grid, b, a);
}

// Expected ranges for the first wall across the whole playfield. A position is the first of the
// wall's three lines, and a doorway is the first of its six cells.
struct FirstWallCase {
  const char* name;
  bool horizontal;
  int length;  // the wall runs 1..length
  int across;  // the region spans 1..across
  int lowest_position, highest_position;
  int lowest_doorway, highest_doorway;
};

class FirstDivisionTest : public ::testing::TestWithParam<FirstWallCase> {};

TEST_P(FirstDivisionTest, ThreeThickWallWithItsDoorways) {
  const FirstWallCase& c = GetParam();
  for (std::uint64_t seed = 1; seed <= 300; ++seed) {
    auto grid = testing::NewGrid();
    Random random(seed);
    DividingWall wall{};
    // The wall runs along x when horizontal and along y when vertical, so length and across change
    // places.
    const int x2 = c.horizontal ? c.length : c.across;
    const int y2 = c.horizontal ? c.across : c.length;
    ASSERT_TRUE(PlaceDividingWall(*grid, random, 1, 1, x2, y2, c.horizontal, wall));
    ASSERT_GE(wall.position, c.lowest_position);
    ASSERT_LE(wall.position, c.highest_position);
    ASSERT_GE(wall.doorway, c.lowest_doorway);
    ASSERT_LE(wall.doorway, c.highest_doorway);
    int narrow = 0;
    for (int a = 1; a <= c.length; ++a) {
      // The first of the three lines decides whether this place is open; the other two must agree,
      // so doorways go straight through the wall.
      const bool closed = BarrierAt(*grid, c.horizontal, a, wall.position);
      for (int b = wall.position + 1; b <= wall.position + 2; ++b) {
        ASSERT_EQ(BarrierAt(*grid, c.horizontal, a, b), closed) << "wall not three thick";
      }
      const bool in_doorway = a >= wall.doorway && a <= wall.doorway + 5;
      if (in_doorway) {
        ASSERT_FALSE(closed);
      } else if (!closed) {
        ++narrow;
        // At least three barrier cells separate a narrow doorway from the wide one: with the wide
        // one at 20 to 25, cells 17 to 19 and 26 to 28 stay closed.
        ASSERT_TRUE(a < wall.doorway - 3 || a > wall.doorway + 8) << "narrow doorway too close";
        // Barriers on both sides keep a narrow doorway one cell wide and stop two of them from
        // merging.
        ASSERT_TRUE(BarrierAt(*grid, c.horizontal, a - 1, wall.position));
        ASSERT_TRUE(BarrierAt(*grid, c.horizontal, a + 1, wall.position));
      }
    }
    ASSERT_LE(narrow, 4);
    int barriers = testing::PlayfieldBarriers(*grid);
    // Counting the whole playfield also catches cells changed away from the wall. With length 100
    // and four narrow doorways, 3 * (100 - 6 - 4) = 270 barriers are expected.
    ASSERT_EQ(barriers, 3 * (c.length - 6 - narrow)) << "cells outside the wall changed";
  }
}

INSTANTIATE_TEST_SUITE_P(WholePlayfield, FirstDivisionTest,
                         ::testing::Values(FirstWallCase{"Horizontal", true, 100, 80, 6, 74, 7, 93},
                                           FirstWallCase{"Vertical", false, 80, 100, 6, 94, 7, 73}),
                         testing::RowName());

TEST(DividingWallTest, FullWidthWallDrawsThreeOrFourNarrowDoorways) {
  // Below(2) for the count comes right after the two position draws
  bool seen[5] = {};
  for (std::uint64_t seed = 1; seed <= 200; ++seed) {
    Random random(seed), replay(seed);
    auto grid = testing::NewGrid();
    DividingWall wall{};
    PlaceDividingWall(*grid, random, 1, 1, 100, 80, true, wall);
    // These bounds must match the builder's own draws: 69 positions from 6 to 74 and 87 doorways
    // from 7 to 93. With another bound the replay could drift, and n would no longer be the
    // builder's count.
    replay.Below(69);
    replay.Below(87);
    const int n = 3 + replay.Below(2);
    seen[n] = true;
    int open = 0;
    for (int x = 1; x <= 100; ++x) open += IsBarrier(*grid, x, wall.position) ? 0 : 1;
    // The wide doorway's six cells are taken off first. The drawn count is an upper limit, so a
    // wall with fewer narrow doorways passes too.
    ASSERT_LE(open - 6, n);
  }
  EXPECT_TRUE(seen[3]);
  EXPECT_TRUE(seen[4]);
}

TEST(DividingWallTest, LengthTwentyFiveHasOnlyTheWideDoorway) {
  for (std::uint64_t seed = 1; seed <= 100; ++seed) {
    Random random(seed);
    auto grid = testing::NewGrid();
    DividingWall wall{};
    // Length here means x2 - x1, so 1 to 26 is a length of 25 although it spans 26 cells.
    ASSERT_TRUE(PlaceDividingWall(*grid, random, 1, 1, 26, 40, true, wall));
    int open = 0;
    for (int x = 1; x <= 26; ++x) open += IsBarrier(*grid, x, wall.position) ? 0 : 1;
    ASSERT_EQ(open, 6);
  }
}

struct SmallRegionCase {
  const char* name;
  int x1, y1, x2, y2;
  bool horizontal;
};

class TooSmallRegionTest : public ::testing::TestWithParam<SmallRegionCase> {};

// Both calls share one generator, and the replay takes no draws before the last line. A draw spent
// on a refused region would shift all later walls of a seed.
TEST_P(TooSmallRegionTest, IsLeftWholeAndDrawsNothing) {
  const SmallRegionCase& c = GetParam();
  Random random(8), replay(8);
  auto grid = testing::NewGrid();
  DividingWall wall{};
  EXPECT_FALSE(PlaceDividingWall(*grid, random, c.x1, c.y1, c.x2, c.y2, c.horizontal, wall));
  DivideRegion(*grid, random, c.x1, c.y1, c.x2, c.y2, c.horizontal);
  EXPECT_EQ(testing::PlayfieldBarriers(*grid), 0);
  EXPECT_EQ(random.Below(1000000), replay.Below(1000000));
}

// Each region measures 20 cells in the direction the wall would divide, and the full playfield in
// the other.
INSTANTIATE_TEST_SUITE_P(Regions, TooSmallRegionTest,
                         ::testing::Values(SmallRegionCase{"LowForHorizontal", 1, 1, 100, 20, true},
                                           SmallRegionCase{"NarrowForVertical", 1, 1, 20, 80,
                                                           false}),
                         testing::RowName());

TEST(DividingWallTest, ShortWallClosesItsRegionAndOpensBeyondIt) {
  for (std::uint64_t seed = 1; seed <= 50; ++seed) {
    Random random(seed);
    auto grid = testing::NewGrid(CellBarrier);
    DividingWall wall{};
    // The region is four cells wide, too narrow for a doorway inside it. The grid starts as
    // barrier, so the opening carved beyond the region shows up.
    ASSERT_TRUE(PlaceDividingWall(*grid, random, 50, 1, 53, 30, true, wall));
    // The doorway starts six cells after the region's first column, 50 + 6 = 56, which is past its
    // last column, 53.
    ASSERT_EQ(wall.doorway, 56);
    for (int y = wall.position; y <= wall.position + 2; ++y) {
      for (int x = 50; x <= 55; ++x) ASSERT_TRUE(IsBarrier(*grid, x, y));
      for (int x = 56; x <= 61; ++x) ASSERT_FALSE(IsBarrier(*grid, x, y));
    }
    // Only the doorway was opened: six cells long by three thick.
    EXPECT_EQ(testing::PlayfieldBarriers(*grid), 8000 - 18);
  }
}

TEST(DividingWallTest, WideDoorwayLiesInsideARegionOfElevenOrMore) {
  for (int extent : {11, 12, 13, 30}) {
    for (std::uint64_t seed = 1; seed <= 50; ++seed) {
      Random random(seed);
      auto grid = testing::NewGrid();
      DividingWall wall{};
      ASSERT_TRUE(PlaceDividingWall(*grid, random, 1, 10, 30, 10 + extent, false, wall));
      // At extent 11 the two limits meet: the doorway must start at 16, and its last cell, 21, is
      // the region's last row.
      ASSERT_LE(wall.doorway + 5, 10 + extent) << extent;
      ASSERT_GE(wall.doorway, 16);
    }
  }
}

// Every barrier lies on a run of at least three barriers along its row or its column. (A
// short wall's doorway, which reaches past its region, may nibble at a neighbouring wall, so
// a full 3 x 3 square is not guaranteed around every barrier cell.)
int RunThrough(const WorldGridRecord& grid, int x, int y, int step_x, int step_y) {
  int run = 1;
  // Looking two cells each way is enough, since a run of three through this cell reaches no
  // further.
  for (int i = 1; i < 3 && IsBarrier(grid, x + i * step_x, y + i * step_y); ++i) ++run;
  for (int i = 1; i < 3 && IsBarrier(grid, x - i * step_x, y - i * step_y); ++i) ++run;
  return run;
}

bool NoBarrierSplinters(const WorldGridRecord& grid) {
  for (int x = 1; x <= 100; ++x) {
    for (int y = 1; y <= 80; ++y) {
      if (!IsBarrier(grid, x, y)) continue;
      // A cell fails only when both runs are short, so a thin strip passes if it is at least three
      // long.
      if (RunThrough(grid, x, y, 1, 0) < 3 && RunThrough(grid, x, y, 0, 1) < 3) return false;
    }
  }
  return true;
}

TEST(PacmanWorldTest, BorderStaysBarrierAndWallsLeaveNoSplinters) {
  for (std::uint64_t seed = 1; seed <= 300; ++seed) {
    Random random(seed);
    // Starting from all barriers shows that the builder clears the playfield before it draws
    // walls.
    auto grid = testing::NewGrid(CellBarrier);
    BuildPacmanWorld(*grid, random);
    ASSERT_EQ(testing::OpenBorderCells(*grid), 0) << seed;
    ASSERT_EQ(grid->StartClearance, 4);
    ASSERT_TRUE(NoBarrierSplinters(*grid)) << seed;
    ASSERT_GT(testing::PlayfieldBarriers(*grid), 0);
    // the first wall spans the playfield, so the corners always stay open
    ASSERT_FALSE(IsBarrier(*grid, 1, 1));
  }
}

TEST(PacmanWorldTest, EveryBuildIsANewLayout) {
  // Both builds share one generator, so the second goes on from where the first stopped; two
  // generators with equal seeds would give equal layouts.
  Random random(4);
  auto first = testing::NewGrid();
  auto second = testing::NewGrid();
  BuildPacmanWorld(*first, random);
  BuildPacmanWorld(*second, random);
  EXPECT_FALSE(testing::SameKinds(*first, *second));
}

}  // namespace
}  // namespace ravlox
