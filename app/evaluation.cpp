#include "app/evaluation.h"

#include <stdexcept>
#include <string>

#include "app/main_window.h"
#include "app/run_control.h"
#include "brain/lsys_development.h"
#include "brain/matrix_development.h"
#include "brain/neuron_net.h"
#include "brain/senses_actions.h"
#include "genetics/population_values.h"
#include "platform/random.h"
#include "platform/text_reader.h"
#include "settings/world_options.h"
#include "world/world_grid.h"
#include "world/world_view.h"

namespace ravlox {

namespace {

constexpr char kHeadings[4] = {'n', 'e', 's', 'w'};

void DevelopBrain(NeuronNet& net, TextReader& population, int animat) {
  // any alphabet other than "Lsys" develops as a matrix
  if (WorldOptions.GeneticAlphabetType == "Lsys") {
    DevelopLsysBrain(net, population, animat, TempFolder());
  } else {
    DevelopMatrixBrain(net, population, animat);
  }
}

std::string Caption(int generation, int animat, int food_amount, int best_count, int best_animat) {
  std::string caption = "Ravlox - " + Population.PopulationName + " - Generation " +
                        std::to_string(generation) + " - GNN Animat " + std::to_string(animat) +
                        " - Food amount is " + std::to_string(food_amount);
  if (animat > 1) {
    caption += "  - Max food count this generation is " + std::to_string(best_count) +
               " for gnn animat number " + std::to_string(best_animat);
  }
  return caption;
}

}  // namespace

LifeSeeds DrawLifeSeeds(Random& random) {
  LifeSeeds seeds{};
  for (int i = 1; i <= kAnimats; ++i) seeds[static_cast<std::size_t>(i)] = random.NextSeed();
  return seeds;
}

bool HasFreeStartCell(const WorldGridRecord& grid) {
  for (int x = 2; x <= 98; ++x) {
    for (int y = 2; y <= 78; ++y) {
      if (IsCellFree(grid, x, y)) return true;
    }
  }
  return false;
}

void EvaluateGeneration(MainWindow& window, WorldGridRecord& grid, AnimatRecordTable& records,
                        int generation, NeuronNet& net, const LifeSeeds& seeds) {
  // the start search below would never end in a world without a start cell
  if (!HasFreeStartCell(grid)) throw std::runtime_error("The world has no free start cell");
  DrawingSurface& surface = window.Surface();
  TextReader population(Population.PopulationFile);
  int best_count = 0;
  int best_animat = 0;
  for (int i = 1; i <= kAnimats; ++i) {
    Random life(seeds[static_cast<std::size_t>(i)]);
    AnimatRecord& animat = records[i];
    DevelopBrain(net, population, i);
    ClearFoodAndOccupants(grid);
    const int food_amount = PlaceFood(grid, WorldOptions.FoodPercent, life);
    DrawFood(surface, grid);
    window.SetCaption(Caption(generation, i, food_amount, best_count, best_animat));
    do {
      animat.X = 2 + life.Below(97);
      animat.Y = 2 + life.Below(77);
    } while (!IsCellFree(grid, animat.X, animat.Y));
    animat.Heading = kHeadings[life.Below(4)];
    PlaceAnimat(grid, animat);
    DrawAnimat(surface, animat.X, animat.Y, animat.Heading);
    int step = 0;
    while (step < WorldOptions.Lifetime && step - animat.LastMealStep < StarvationLimit) {
      ++step;
      const int old_x = animat.X, old_y = animat.Y;
      StepAnimat(grid, records, i, net, step);
      const bool drawn = !window.IsMinimised();
      if (drawn) EraseCell(surface, old_x, old_y);
      if (StopRequested) return;
      if (drawn) DrawAnimat(surface, animat.X, animat.Y, animat.Heading);
      window.ProcessPendingEvents();
      if (StepDelay > 0) WaitDelay(window, StepDelay);
    }
    if (animat.FoodEaten > best_count) {
      best_count = animat.FoodEaten;
      best_animat = i;
    }
    EraseCell(surface, animat.X, animat.Y);
    DrawBarriers(surface, grid);
  }
}

}  // namespace ravlox
