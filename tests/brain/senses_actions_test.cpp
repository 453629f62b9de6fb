/*
 * Checks how an animat perceives the grid and acts on it. Pure functions come first: they turn a
 * heading with a move or turn code into a cell or a new heading. The fixture tests then place an
 * animat on a free grid and compare both sides of the shared state after a sense, move or whole
 * step: the animat's record and the Occupant and Food of the cells. PlaceAnimat comes before any
 * move, so that the start cell holds the animat's number.
 */
#include "brain/senses_actions.h"

#include <gtest/gtest.h>

#include "brain/animat_record.h"
#include "brain/matrix_development.h"
#include "brain/neuron_net.h"
#include "settings/world_options.h"
#include "support/row_name.h"
#include "world/world_grid.h"

namespace ravlox {
namespace {

using testing::PrintTo;  // rows print as their names

// the built-in juvenile period of the settings
const int kJuvenilePeriod = RunParametersRecord{}.JuvenilePeriod;

// Animat 3 stands at (10, 10) facing east on a grid of free cells. Its table index and its Number
// are both 3, and Occupant is compared with that same 3, while 0 marks a cell without an animat.
class SensesActionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    grid = std::make_unique<WorldGridRecord>();
    ResetGrid(*grid, CellFree);
    animats = std::make_unique<AnimatRecordTable>();
    AnimatRecord& a = (*animats)[3];
    // Starts from the default record, so that the counts and the last meal step are compared from
    // known values.
    a = AnimatRecord{};
    a.Number = 3;
    a.X = 10;
    a.Y = 10;
    a.Heading = 'e';
  }
  AnimatRecord& Animat() { return (*animats)[3]; }

  std::unique_ptr<WorldGridRecord> grid;
  std::unique_ptr<AnimatRecordTable> animats;
};

// The offsets are steps ahead and steps to the right, negative for left. Facing east, ahead raises
// x and right raises y, so 3 ahead and 2 right of (10, 10) is (13, 12), and 1 ahead and 1 left is
// (11, 9).
TEST(RelativeCell, FacingEastExample) {
  EXPECT_EQ(RelativeCell(10, 10, 'e', 1, -1).x, 11);
  EXPECT_EQ(RelativeCell(10, 10, 'e', 1, -1).y, 9);
  EXPECT_EQ(RelativeCell(10, 10, 'e', 3, 2).x, 13);
  EXPECT_EQ(RelativeCell(10, 10, 'e', 3, 2).y, 12);
  EXPECT_EQ(MoveTarget(10, 10, 'e', 1).x, 11);
  EXPECT_EQ(MoveTarget(10, 10, 'e', 1).y, 9);
  EXPECT_EQ(MoveTarget(10, 10, 'e', 7).x, 9);
  EXPECT_EQ(MoveTarget(10, 10, 'e', 7).y, 9);
}

struct MoveRow {
  const char* name;
  char heading;
  int move;
  int x;
  int y;
};

class MoveTargetTest : public ::testing::TestWithParam<MoveRow> {};

TEST_P(MoveTargetTest, FollowsTheHeading) {
  const CellPosition cell = MoveTarget(50, 40, GetParam().heading, GetParam().move);
  EXPECT_EQ(cell.x, GetParam().x);
  EXPECT_EQ(cell.y, GetParam().y);
}

// Move codes run clockwise from the animat's left: 0 left, 2 ahead, 4 right, 6 behind, with the
// diagonals between. North lowers y, so from (50, 40) north ahead is (50, 39). For west, right is
// north, hence (50, 39) for code 4.
INSTANTIATE_TEST_SUITE_P(
    Moves, MoveTargetTest,
    ::testing::Values(
        MoveRow{"NorthLeft", 'n', 0, 49, 40}, MoveRow{"NorthAheadLeft", 'n', 1, 49, 39},
        MoveRow{"NorthAhead", 'n', 2, 50, 39}, MoveRow{"NorthAheadRight", 'n', 3, 51, 39},
        MoveRow{"NorthRight", 'n', 4, 51, 40}, MoveRow{"NorthBehindRight", 'n', 5, 51, 41},
        MoveRow{"NorthBehind", 'n', 6, 50, 41}, MoveRow{"NorthBehindLeft", 'n', 7, 49, 41},
        MoveRow{"SouthAhead", 's', 2, 50, 41}, MoveRow{"SouthRight", 's', 4, 49, 40},
        MoveRow{"WestAhead", 'w', 2, 49, 40}, MoveRow{"WestRight", 'w', 4, 50, 39},
        MoveRow{"EastBehindRight", 'e', 5, 49, 41}),
    testing::RowName());

struct TurnRow {
  const char* name;
  char heading;
  int turn;
  char result;
};

class TurnHeadingTest : public ::testing::TestWithParam<TurnRow> {};

TEST_P(TurnHeadingTest, TurnsByTheCode) {
  EXPECT_EQ(TurnHeading(GetParam().heading, GetParam().turn), GetParam().result);
}

// The turn code counts quarter turns clockwise: 1 takes west to north, 2 reverses, and 3 amounts
// to one quarter counterclockwise, so north becomes west.
INSTANTIATE_TEST_SUITE_P(
    Turns, TurnHeadingTest,
    ::testing::Values(TurnRow{"Keep", 'w', 0, 'w'}, TurnRow{"ClockwiseNorth", 'n', 1, 'e'},
                      TurnRow{"ClockwiseWest", 'w', 1, 'n'}, TurnRow{"Reverse", 'e', 2, 'w'},
                      TurnRow{"CounterNorth", 'n', 3, 'w'}, TurnRow{"CounterSouth", 's', 3, 'e'}),
    testing::RowName());

// The sense array holds two values for a cell, ground and then food, each 1.0 or -1.0. Cell c
// starts at index 2 * (c - 1), so cell 13 is read at 24 and 25.
TEST_F(SensesActionsTest, SensesGroundAndFoodOfTheFieldInFront) {
  grid->At(11, 9).Food = 1;             // cell 1: free with food
  grid->At(11, 10).Kind = CellBarrier;  // cell 2: barrier
  grid->At(13, 12).Food = 1;            // cell 13
  grid->At(9, 10).Food = 1;             // behind: never sensed
  float senses[kSenseValues];
  ReadSenses(*grid, 10, 10, 'e', senses);
  EXPECT_EQ(senses[0], 1.0f);
  EXPECT_EQ(senses[1], 1.0f);
  EXPECT_EQ(senses[2], -1.0f);
  EXPECT_EQ(senses[3], -1.0f);
  EXPECT_EQ(senses[4], 1.0f);
  EXPECT_EQ(senses[5], -1.0f);
  EXPECT_EQ(senses[24], 1.0f);
  EXPECT_EQ(senses[25], 1.0f);
  int food_seen = 0;
  // The odd indices hold food. A count of two leaves just cells 1 and 13, so the food behind the
  // animat has not slipped in anywhere.
  for (int j = 0; j < 13; ++j) food_seen += senses[2 * j + 1] > 0.0f;
  EXPECT_EQ(food_seen, 2);
}

TEST_F(SensesActionsTest, SenseFieldAtTheEdgeReadsBarriers) {
  float senses[kSenseValues];
  ReadSenses(*grid, 100, 1, 'e', senses);
  // The grid itself was reset to free cells, so a ground value of -1.0 here comes from beyond the
  // edge. Food reads as absent there too.
  for (int k = 0; k < kSenseValues; ++k) EXPECT_EQ(senses[k], -1.0f) << k;
}

TEST_F(SensesActionsTest, PlacedOnFoodEatsItWithoutAMeal) {
  grid->At(10, 10).Food = 1;
  PlaceAnimat(*grid, Animat());
  EXPECT_EQ(Animat().FoodEaten, 1);
  // Food under the starting cell counts as eaten, but the last meal step stays 0, unlike food
  // reached by a move.
  EXPECT_EQ(Animat().LastMealStep, 0);
  EXPECT_EQ(grid->At(10, 10).Food, 0);
  EXPECT_EQ(grid->At(10, 10).Occupant, 3);
}

TEST_F(SensesActionsTest, BarrierCountsABump) {
  grid->At(11, 10).Kind = CellBarrier;
  PlaceAnimat(*grid, Animat());
  // The arguments after the animat's number are the target cell and the step. A blocked move
  // leaves position and occupant alone and adds one to Bumps.
  MoveAnimat(*grid, *animats, 3, 11, 10, 5);
  EXPECT_EQ(Animat().Bumps, 1);
  EXPECT_EQ(Animat().X, 10);
  EXPECT_EQ(grid->At(10, 10).Occupant, 3);
}

TEST_F(SensesActionsTest, EatingOnStep37) {
  grid->At(11, 10).Food = 1;
  PlaceAnimat(*grid, Animat());
  MoveAnimat(*grid, *animats, 3, 11, 10, 37);
  EXPECT_EQ(Animat().FoodEaten, 1);
  EXPECT_EQ(Animat().LastMealStep, 37);
  EXPECT_EQ(grid->At(11, 10).Food, 0);
  EXPECT_EQ(grid->At(11, 10).Occupant, 3);
  EXPECT_EQ(grid->At(10, 10).Occupant, 0);
  // Steps off the cell and back on. The food was used up on step 37, so the return on step 39
  // changes neither the count nor the meal step.
  MoveAnimat(*grid, *animats, 3, 10, 10, 38);
  MoveAnimat(*grid, *animats, 3, 11, 10, 39);
  EXPECT_EQ(Animat().FoodEaten, 1);
  EXPECT_EQ(Animat().LastMealStep, 37);
}

TEST_F(SensesActionsTest, DiagonalMoveBetweenTouchingBarriersSucceeds) {
  grid->At(11, 10).Kind = CellBarrier;
  grid->At(10, 9).Kind = CellBarrier;
  PlaceAnimat(*grid, Animat());
  // Both barriers touch the path from (10, 10) to (11, 9), yet only the target cell decides
  // whether the move succeeds.
  MoveAnimat(*grid, *animats, 3, 11, 9, 1);
  EXPECT_EQ(Animat().X, 11);
  EXPECT_EQ(Animat().Y, 9);
  EXPECT_EQ(Animat().Bumps, 0);
}

TEST_F(SensesActionsTest, EmptyBrainStepsBehindLeftAndTurnsCounterClockwise) {
  auto net = AllocateNeuronNet();
  ResetNeurons(*net, BiasNeuron);
  FinishStandardBrain(*net);
  PlaceAnimat(*grid, Animat());
  // The move uses the heading from before the turn: behind-left of east is (9, 9), whereas
  // behind-left of north would be (9, 11).
  StepAnimat(*grid, *animats, 3, *net, 1, kJuvenilePeriod);  // move 7 (behind-left), turn 3
  EXPECT_EQ(Animat().X, 9);
  EXPECT_EQ(Animat().Y, 9);
  EXPECT_EQ(Animat().Heading, 'n');
}

TEST_F(SensesActionsTest, TurnAppliesAfterABump) {
  auto net = AllocateNeuronNet();
  ResetNeurons(*net, BiasNeuron);
  FinishStandardBrain(*net);
  // Blocks the very cell that the empty brain steps to, so the move fails while the turn from east
  // to north still happens.
  grid->At(9, 9).Kind = CellBarrier;
  PlaceAnimat(*grid, Animat());
  StepAnimat(*grid, *animats, 3, *net, 1, kJuvenilePeriod);
  EXPECT_EQ(Animat().Bumps, 1);
  EXPECT_EQ(Animat().X, 10);
  EXPECT_EQ(Animat().Heading, 'n');
}

// Silent move neurons mean staying put, not move code 0, which facing east would lead to (10, 9).
// The turn is decided separately and still takes east to north.
TEST_F(SensesActionsTest, RestChangesOnlyTheHeading) {
  auto net = AllocateNeuronNet();
  ResetNeurons(*net, BiasNeuron);
  // sense 2 (no food in cell 1: -1.0) silences the three move neurons
  for (int k = 254; k <= 256; ++k) AddConnection(*net, k, 2, 10, false);
  // The links just added have value 10 and so weight 1.0, which passes the -1.0 of the sense on at
  // full strength.
  FinishStandardBrain(*net);
  PlaceAnimat(*grid, Animat());
  StepAnimat(*grid, *animats, 3, *net, 1, kJuvenilePeriod);
  EXPECT_EQ(Animat().X, 10);
  EXPECT_EQ(Animat().Y, 10);
  EXPECT_EQ(Animat().Bumps, 0);
  EXPECT_EQ(Animat().FoodEaten, 0);
  EXPECT_EQ(Animat().Heading, 'n');
}

}  // namespace
}  // namespace ravlox
