#pragma once
// One animat's life: food laid, a start cell, then steps until it starves or grows old.

#include "brain/animat_record.h"
#include "brain/senses_actions.h"
#include "platform/random.h"
#include "settings/run_parameters.h"
#include "world/world_grid.h"

namespace ravlox {

// Clears the food and occupants and lays new food; the number of food items laid.
inline int LayFood(const RunParametersRecord& parameters, WorldGridRecord& grid, Random& life) {
  ClearFoodAndOccupants(grid);
  return PlaceFood(grid, parameters.FoodPercent, life);
}

// A random free start cell and heading, and the animat placed there. The world must
// have a free start cell.
inline void PlaceAtStart(WorldGridRecord& grid, AnimatRecord& animat, Random& life) {
  static constexpr char kHeadings[4] = {'n', 'e', 's', 'w'};
  do {
    animat.X = kStartFirstX + life.Below(kStartLastX - kStartFirstX + 1);
    animat.Y = kStartFirstY + life.Below(kStartLastY - kStartFirstY + 1);
  } while (!IsCellFree(grid, animat.X, animat.Y));
  animat.Heading = kHeadings[life.Below(4)];
  PlaceAnimat(grid, animat);
}

// True while a life that has taken `step` steps goes on: it is not yet old and has eaten
// within the last StarvationLimit steps.
inline bool LifeGoesOn(const RunParametersRecord& parameters, const AnimatRecord& animat,
                       int step) {
  return step < parameters.Lifetime && step - animat.LastMealStep < StarvationLimit;
}

// Steps animat `i` until its life ends; after each step `after_step(old_x, old_y)` runs
// and may end the life early by returning false. True when the life ran to its end.
template <class AfterStep>
bool LiveLife(const RunParametersRecord& parameters, WorldGridRecord& grid,
              AnimatRecordTable& records, int i, NeuronNet& net, AfterStep&& after_step) {
  AnimatRecord& animat = records[i];
  int step = 0;
  while (LifeGoesOn(parameters, animat, step)) {
    ++step;
    const int old_x = animat.X, old_y = animat.Y;
    StepAnimat(grid, records, i, net, step, parameters.JuvenilePeriod);
    if (!after_step(old_x, old_y)) return false;
  }
  return true;
}

}  // namespace ravlox
