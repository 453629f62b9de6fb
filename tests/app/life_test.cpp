#include "app/life.h"

#include <gtest/gtest.h>

#include "brain/matrix_development.h"
#include "brain/neuron_net.h"
#include "brain/senses_actions.h"
#include "support/row_name.h"

namespace ravlox {
namespace {

using testing::PrintTo;  // rows print as their names

// A brain that always moves ahead and turns a quarter clockwise, so that the animat walks
// round a square of four cells: ten hidden neurons fed only by the bias hold the motor
// neurons of turn bit 1 and move bits 4 and 6 below zero.
std::unique_ptr<NeuronNet> SquareWalker() {
  auto net = AllocateNeuronNet();
  ResetNeurons(*net, 257);
  for (int hidden = 27; hidden <= 36; ++hidden) {
    for (int motor : {251, 254, 256}) AddConnection(*net, motor, hidden, -10, false);
  }
  FinishStandardBrain(*net);
  return net;
}

struct LifeCase {
  const char* name;
  std::vector<int> meal_steps;  // food is put ahead of the animat so that it eats then
  int expected_steps;
};

std::vector<int> EveryNthStep(int n, int last) {
  std::vector<int> steps;
  for (int s = n; s <= last; s += n) steps.push_back(s);
  return steps;
}

class LifeLengthTest : public ::testing::TestWithParam<LifeCase> {};

TEST_P(LifeLengthTest, EndsStarvationLimitStepsAfterTheLastMeal) {
  auto grid = std::make_unique<WorldGridRecord>();
  ResetGrid(*grid, CellFree);
  AnimatRecordTable records;
  AnimatRecord& a = records[1];
  a.Number = 1;
  a.X = 50;
  a.Y = 40;
  a.Heading = 'n';
  PlaceAnimat(*grid, a);
  auto net = SquareWalker();
  int steps = 0;
  const bool ended = LiveLife(RunParametersRecord{}, *grid, records, 1, *net, [&](int, int) {
    ++steps;
    for (int meal : GetParam().meal_steps) {
      if (steps + 1 == meal) {
        CellPosition t = MoveTarget(a.X, a.Y, a.Heading, 2);
        grid->At(t.x, t.y).Food = 1;
      }
    }
    return true;
  });
  EXPECT_TRUE(ended);
  EXPECT_EQ(steps, GetParam().expected_steps);
  EXPECT_EQ(a.FoodEaten, static_cast<int>(GetParam().meal_steps.size()));
  EXPECT_EQ(a.LastMealStep, GetParam().meal_steps.empty() ? 0 : GetParam().meal_steps.back());
  EXPECT_EQ(a.Bumps, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, LifeLengthTest,
                         ::testing::Values(LifeCase{"NeverEats", {}, 256},
                                           LifeCase{"MealsAt100And300", {100, 300}, 556},
                                           LifeCase{"FedToOldAge", EveryNthStep(200, 7800), 8000}),
                         testing::RowName());

TEST(LifeTest, FoodOnTheStartCellIsNoMeal) {
  auto grid = std::make_unique<WorldGridRecord>();
  ResetGrid(*grid, CellFree);
  grid->At(50, 40).Food = 1;
  AnimatRecordTable records;
  records[1] = AnimatRecord{50, 40, 'n', 1, 0, 0, 0, 0};
  PlaceAnimat(*grid, records[1]);
  auto net = SquareWalker();
  int steps = 0;
  LiveLife(RunParametersRecord{}, *grid, records, 1, *net, [&](int, int) { return ++steps > 0; });
  EXPECT_EQ(records[1].FoodEaten, 1);
  EXPECT_EQ(steps, 256);
}

TEST(LifeTest, AfterStepCanEndTheLife) {
  auto grid = std::make_unique<WorldGridRecord>();
  ResetGrid(*grid, CellFree);
  AnimatRecordTable records;
  records[1] = AnimatRecord{50, 40, 'n', 1, 0, 0, 0, 0};
  auto net = SquareWalker();
  int steps = 0;
  EXPECT_FALSE(LiveLife(RunParametersRecord{}, *grid, records, 1, *net,
                        [&](int, int) { return ++steps < 17; }));
  EXPECT_EQ(steps, 17);
}

}  // namespace
}  // namespace ravlox
