/*
 * Pins down the grid primitives the world builders and start placement rely on: ResetGrid,
 * PlaceFood and IsCellFree. Most tests prepare a small grid by hand, run one call and compare the
 * cells or the answer. The food tests also fix the order and number of random draws, because a
 * change there would alter everything drawn later from the same seed.
 */
#include "world/world_grid.h"

#include <gtest/gtest.h>

#include "platform/random.h"
#include "support/row_name.h"
#include "world/grid_helpers.h"

namespace ravlox {
namespace {

using testing::PrintTo;  // rows print as their names

using testing::IsBarrier;
using testing::NewGrid;

TEST(ResetGridTest, FreeGroundOpensExactlyThePlayfield) {
  // Starts from the opposite kind, with food and an occupant planted, so that a reset which
  // skipped a field or a cell would show up.
  auto grid = NewGrid(CellBarrier);
  grid->At(3, 3).Food = 1;
  grid->At(4, 4).Occupant = 17;
  ResetGrid(*grid, CellFree);
  int open = 0, barriers = 0;
  for (int x = kGridMinX; x <= kGridMaxX; ++x) {
    for (int y = kGridMinY; y <= kGridMaxY; ++y) {
      const WorldCell& cell = grid->At(x, y);
      (cell.Kind == CellFree ? open : barriers) += 1;
      EXPECT_EQ(cell.Food, 0);
      EXPECT_EQ(cell.Occupant, 0);
    }
  }
  EXPECT_EQ(open, 8000);
  // The playfield is 100 * 80 = 8000 cells; the other 2101 of the 10101 stored cells form the
  // border, which stays barrier even when the ground is free.
  EXPECT_EQ(barriers, 2101);
  EXPECT_EQ(testing::OpenBorderCells(*grid), 0);
}

TEST(ResetGridTest, BarrierGroundLeavesNoOpenCell) {
  auto grid = NewGrid(CellFree);
  ResetGrid(*grid, CellBarrier);
  EXPECT_EQ(testing::PlayfieldBarriers(*grid), 8000);
  EXPECT_EQ(testing::OpenBorderCells(*grid), 0);
}

struct FoodCase {
  const char* name;
  int percent;
  bool every_free_cell;  // else none
};

class PlaceFoodExtremesTest : public ::testing::TestWithParam<FoodCase> {};

TEST_P(PlaceFoodExtremesTest, AllOrNothing) {
  auto grid = NewGrid();
  // One full column of 80 barriers, so that even at 100 percent the count must stay at 7920 and
  // not reach 8000.
  for (int y = 1; y <= 80; ++y) grid->At(30, y).Kind = CellBarrier;
  Random random(5);
  const int placed = PlaceFood(*grid, GetParam().percent, random);
  EXPECT_EQ(placed, GetParam().every_free_cell ? 8000 - 80 : 0);
  for (int x = kGridMinX; x <= kGridMaxX; ++x) {
    for (int y = kGridMinY; y <= kGridMaxY; ++y) {
      const bool food_expected =
          GetParam().every_free_cell && testing::InPlayfield(x, y) && !IsBarrier(*grid, x, y);
      EXPECT_EQ(grid->At(x, y).Food, food_expected ? 1 : 0) << x << "," << y;
    }
  }
}

// Percentages outside 0 to 100 are accepted and act like the nearer limit: -20 places nothing and
// 150 fills each free cell.
INSTANTIATE_TEST_SUITE_P(Percentages, PlaceFoodExtremesTest,
                         ::testing::Values(FoodCase{"Zero", 0, false},
                                           FoodCase{"Negative", -20, false},
                                           FoodCase{"Hundred", 100, true},
                                           FoodCase{"AboveHundred", 150, true}),
                         testing::RowName());

TEST(PlaceFoodTest, CountsItsItemsAndNeverFeedsABarrier) {
  auto grid = NewGrid();
  for (int x = 20; x <= 60; ++x) {
    for (int y = 10; y <= 40; ++y) grid->At(x, y).Kind = CellBarrier;
  }
  Random random(99);
  const int placed = PlaceFood(*grid, 75, random);
  int with_food = 0;
  for (int x = kGridMinX; x <= kGridMaxX; ++x) {
    for (int y = kGridMinY; y <= kGridMaxY; ++y) {
      if (grid->At(x, y).Food == 0) continue;
      ++with_food;
      EXPECT_TRUE(testing::InPlayfield(x, y));
      EXPECT_FALSE(IsBarrier(*grid, x, y));
    }
  }
  // The returned count is checked against the grid itself, so a cell counted without being fed, or
  // fed without being counted, fails here.
  EXPECT_EQ(placed, with_food);
  EXPECT_GT(placed, 0);
}

TEST(PlaceFoodTest, DrawsOncePerFreeCellColumnByColumn) {
  auto grid = NewGrid();
  for (int y = 1; y <= 80; ++y) grid->At(2, y).Kind = CellBarrier;
  Random random(1234), replay(1234);
  PlaceFood(*grid, 50, random);
  for (int x = 1; x <= 100; ++x) {
    for (int y = 1; y <= 80; ++y) {
      if (x == 2) continue;
      // A draw of 0 to 99 becomes 1 to 100 and feeds the cell when it is at most the percentage,
      // so at 50 the draws 0 to 49 give food. Skipping column 2 before the draw matters: a barrier
      // cell must use no random number, or all later cells would shift.
      EXPECT_EQ(grid->At(x, y).Food, replay.Below(100) + 1 <= 50 ? 1 : 0);
    }
  }
  // Catches extra draws made after the last cell, which the loop above cannot see.
  EXPECT_EQ(random.Below(1000000), replay.Below(1000000));
}

struct FreeCase {
  const char* name;
  int x, y;
  bool free;
};

class ClearanceFourNearEdgesTest : public ::testing::TestWithParam<FreeCase> {};

TEST_P(ClearanceFourNearEdgesTest, BorderCountsAsBarrier) {
  auto grid = NewGrid();
  grid->StartClearance = 4;
  EXPECT_EQ(IsCellFree(*grid, GetParam().x, GetParam().y), GetParam().free);
}

// With clearance 4 the cells up to 4 steps away must be open. From x = 5 that reaches column 1 and
// passes; from x = 4 it reaches column 0, which is border. On the far sides 96 + 4 = 100 and 76 +
// 4 = 80 are the last that fit.
INSTANTIATE_TEST_SUITE_P(
    Edges, ClearanceFourNearEdgesTest,
    ::testing::Values(FreeCase{"West4", 4, 40, false}, FreeCase{"West5", 5, 40, true},
                      FreeCase{"East96", 96, 40, true}, FreeCase{"East97", 97, 40, false},
                      FreeCase{"North4", 50, 4, false}, FreeCase{"North5", 50, 5, true},
                      FreeCase{"South76", 50, 76, true}, FreeCase{"South77", 50, 77, false},
                      FreeCase{"Corner2", 2, 2, false}, FreeCase{"Corner98", 98, 78, false},
                      FreeCase{"Middle", 50, 40, true}),
    testing::RowName());

struct NeighbourCase {
  const char* name;
  int dx, dy;  // where a barrier is put, relative to the tested cell
  bool free;
};

class ClearanceOneTest : public ::testing::TestWithParam<NeighbourCase> {};

TEST_P(ClearanceOneTest, OnlyTheEightNeighboursCount) {
  auto grid = NewGrid();
  grid->StartClearance = 1;
  grid->At(50 + GetParam().dx, 40 + GetParam().dy).Kind = CellBarrier;
  EXPECT_EQ(IsCellFree(*grid, 50, 40), GetParam().free);
}

// The clearance area is a square, so diagonal neighbours block like straight ones. A barrier two
// columns or rows away is outside it, even when the other offset is only 1.
INSTANTIATE_TEST_SUITE_P(Neighbours, ClearanceOneTest,
                         ::testing::Values(NeighbourCase{"Itself", 0, 0, false},
                                           NeighbourCase{"North", 0, -1, false},
                                           NeighbourCase{"SouthEast", 1, 1, false},
                                           NeighbourCase{"NorthWest", -1, -1, false},
                                           NeighbourCase{"West", -1, 0, false},
                                           NeighbourCase{"TwoEast", 2, 0, true},
                                           NeighbourCase{"TwoSouthWest", -2, 2, true},
                                           NeighbourCase{"KnightMove", 2, 1, true}),
                         testing::RowName());

TEST(IsCellFreeTest, FoodDoesNotBlockAStart) {
  auto grid = NewGrid();
  grid->StartClearance = 4;
  grid->At(50, 40).Food = 1;
  grid->At(51, 40).Food = 1;
  EXPECT_TRUE(IsCellFree(*grid, 50, 40));
}

TEST(IsCellFreeTest, ABarrierIsNeverFreeWhateverItsSurroundings) {
  auto grid = NewGrid();
  grid->At(50, 40).Kind = CellBarrier;
  // Clearance 0 leaves only the cell itself to examine, and that check must still be made; the
  // cell beside the barrier is then free.
  for (int clearance : {0, 1, 4}) {
    grid->StartClearance = clearance;
    EXPECT_FALSE(IsCellFree(*grid, 50, 40)) << clearance;
  }
  grid->StartClearance = 0;
  EXPECT_TRUE(IsCellFree(*grid, 51, 40));
}

TEST(IsCellFreeTest, AllBarrierWorldHasNoStartCell) {
  auto grid = NewGrid(CellBarrier);
  grid->StartClearance = 1;
  // The range stops short of the edges so that each tested cell fails because of the playfield's
  // own barriers.
  for (int x = 2; x <= 98; ++x) {
    for (int y = 2; y <= 78; ++y) ASSERT_FALSE(IsCellFree(*grid, x, y));
  }
}

}  // namespace
}  // namespace ravlox
