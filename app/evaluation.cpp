#include "app/evaluation.h"

#include <atomic>
#include <chrono>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/animat_brain.h"
#include "app/life.h"
#include "app/life_view.h"
#include "app/main_window.h"
#include "app/population_sections.h"
#include "app/run_control.h"
#include "brain/neuron_net.h"
#include "genetics/population_values.h"
#include "platform/files.h"
#include "platform/mapped_file.h"
#include "platform/text_reader.h"
#include "world/world_view.h"

namespace ravlox {

int EvaluationThreads = 0;

namespace {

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

int ThreadCount() {
  if (EvaluationThreads > 0) return EvaluationThreads;
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? static_cast<int>(cores) : 1;
}

// The sequential evaluation, drawing as it goes.
void EvaluateDrawn(MainWindow& window, WorldGridRecord& grid, AnimatRecordTable& records,
                   int generation, NeuronNet& net, const LifeSeeds& seeds, std::string_view text) {
  DrawingSurface& surface = window.Surface();
  TextReader population(text, Population.PopulationFile);
  int best_count = 0;
  int best_animat = 0;
  window.EvaluationProgress(generation, 0, 0);
  for (int i = 1; i <= kAnimats; ++i) {
    Random life(seeds[static_cast<std::size_t>(i)]);
    AnimatRecord& animat = records[i];
    DevelopAnimatBrain(net, population, i,
                       GeneticAlphabetOrMatrix(WorldOptions.GeneticAlphabetType), TempFolder(),
                       LsysWorkFiles::kWrite);
    const int food_amount = LayFood(grid, life);
    DrawFood(surface, grid);
    window.SetCaption(Caption(generation, i, food_amount, best_count, best_animat));
    PlaceAtStart(grid, animat, life);
    DrawAnimat(surface, animat.X, animat.Y, animat.Heading);
    const bool lived = LiveLife(grid, records, i, net, [&](int old_x, int old_y) {
      return ShowLifeStep(
          window, animat, old_x, old_y, [] { return StopRequested; }, [] { return StepDelay; });
    });
    if (!lived) return;
    if (animat.FoodEaten > best_count) {
      best_count = animat.FoodEaten;
      best_animat = i;
    }
    window.EvaluationProgress(generation, i, best_count);
    EraseCell(surface, animat.X, animat.Y);
    DrawBarriers(surface, grid);
  }
}

struct ParallelLives {
  std::string_view text;
  const SectionOffsets* sections;
  const WorldGridRecord* world;
  AnimatRecordTable* records;
  const LifeSeeds* seeds;
  GeneticAlphabet alphabet;
  std::atomic<int> next_animat{1};
  std::atomic<bool> stop{false};
  std::atomic<int> finished{0};  // workers that have returned
  std::atomic<int> lives_done{0};
  std::atomic<int> best_food{0};
  std::array<int, kAnimats + 1> food_amounts{};
  std::array<std::exception_ptr, kAnimats + 1> errors{};
  // set when a development read past the next section's header, which the sequential
  // reader would have seen differently
  std::atomic<bool> irregular{false};

  void Work() {
    auto net = AllocateNeuronNet();
    auto grid = std::make_unique<WorldGridRecord>();
    for (int i = next_animat++; i <= kAnimats && !stop; i = next_animat++) {
      const auto index = static_cast<std::size_t>(i);
      try {
        const std::size_t start = (*sections)[index];
        TextReader population(text.substr(start), Population.PopulationFile);
        DevelopAnimatBrain(*net, population, i, alphabet, TempFolder(), LsysWorkFiles::kSkip);
        if (i < kAnimats && start + population.MemoryOffset() > (*sections)[index + 1])
          irregular = true;
        *grid = *world;
        Random life((*seeds)[index]);
        food_amounts[index] = LayFood(*grid, life);
        PlaceAtStart(*grid, (*records)[i], life);
        LiveLife(*grid, *records, i, *net,
                 [this](int, int) { return !stop.load(std::memory_order_relaxed); });
        const int food = (*records)[i].FoodEaten;
        for (int best = best_food; food > best;) {  // the most food of the lives done
          if (best_food.compare_exchange_weak(best, food)) break;
        }
        ++lives_done;
      } catch (...) {
        errors[index] = std::current_exception();
        stop = true;
      }
    }
    ++finished;
  }
};

// The evaluation on worker threads; false when the file's sections are not in the plain
// order that lets each life read its own section, and nothing was changed.
bool EvaluateOnThreads(MainWindow& window, WorldGridRecord& grid, AnimatRecordTable& records,
                       int generation, const LifeSeeds& seeds, std::string_view text,
                       const SectionOffsets& sections) {
  const AnimatRecordTable before = records;
  ParallelLives lives;
  lives.text = text;
  lives.sections = &sections;
  lives.world = &grid;
  lives.records = &records;
  lives.seeds = &seeds;
  lives.alphabet = GeneticAlphabetOrMatrix(WorldOptions.GeneticAlphabetType);
  std::vector<std::thread> workers;
  const int threads = std::min(ThreadCount(), kAnimats);
  for (int t = 0; t < threads; ++t) workers.emplace_back([&lives] { lives.Work(); });
  // the window stays responsive, and a Stop reaches every running life within a step
  while (lives.finished.load() < threads) {
    window.EvaluationProgress(generation, lives.lives_done, lives.best_food);
    window.ProcessPendingEvents();
    if (StopRequested) lives.stop = true;  // a Stop chosen while the lives run
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  for (std::thread& w : workers) w.join();
  window.EvaluationProgress(generation, lives.lives_done, lives.best_food);
  window.ProcessPendingEvents();
  for (const std::exception_ptr& error : lives.errors) {
    if (error) std::rethrow_exception(error);
  }
  if (lives.irregular) {
    records = before;
    return false;
  }
  if (StopRequested || lives.stop) {
    StopRequested = true;
    return true;
  }
  // what the sequential evaluation shows and leaves behind, in animat order
  int best_count = 0, best_animat = 0;
  for (int i = 1; i <= kAnimats; ++i) {
    window.SetCaption(Caption(generation, i, lives.food_amounts[static_cast<std::size_t>(i)],
                              best_count, best_animat));
    if (records[i].FoodEaten > best_count) {
      best_count = records[i].FoodEaten;
      best_animat = i;
    }
  }
  if (lives.alphabet == GeneticAlphabet::kLsys) {
    auto net = AllocateNeuronNet();
    TextReader last(text.substr(sections[kAnimats]), Population.PopulationFile);
    DevelopAnimatBrain(*net, last, kAnimats, GeneticAlphabet::kLsys, TempFolder(),
                       LsysWorkFiles::kWrite);
  }
  DrawBarriers(window.Surface(), grid);
  return true;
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
  // the start search would never end in a world without a start cell
  if (!HasFreeStartCell(grid)) throw std::runtime_error("The world has no free start cell");
  // the file is open (mapped) for the whole generation, and read once
  const MappedFile population(Population.PopulationFile);
  // a section missing, repeated or out of order would let the animats after it grow from
  // the wrong text, with no error
  const SectionOffsets sections = CheckSections(population.Text(), Population.PopulationFile);
  if (ThreadCount() > 1 && window.IsMinimised() && StepDelay == 0 &&
      EvaluateOnThreads(window, grid, records, generation, seeds, population.Text(), sections))
    return;
  EvaluateDrawn(window, grid, records, generation, net, seeds, population.Text());
}

}  // namespace ravlox
