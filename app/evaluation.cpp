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
#include "brain/senses_actions.h"
#include "genetics/population_values.h"
#include "platform/files.h"
#include "platform/grouped_hand_out.h"
#include "platform/mapped_file.h"
#include "platform/text_reader.h"
#include "world/world_view.h"

namespace ravlox {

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

int ThreadCount(int evaluation_threads) {
  if (evaluation_threads > 0) return evaluation_threads;
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? static_cast<int>(cores) : 1;
}

// The sequential evaluation, drawing as it goes.
void EvaluateDrawn(const WorldOptionsRecord& options, MainWindow& window,
                   const RunControlRecord& control, WorldGridRecord& grid,
                   AnimatRecordTable& records, int generation, NeuronNet& net,
                   const LifeSeeds& seeds, std::string_view text) {
  DrawingSurface& surface = window.Surface();
  TextReader population(text, Population.PopulationFile);
  int best_count = 0;
  int best_animat = 0;
  window.EvaluationProgress(generation, 0, 0);
  for (int i = 1; i <= kAnimats; ++i) {
    Random life(seeds[static_cast<std::size_t>(i)]);
    AnimatRecord& animat = records[i];
    DevelopAnimatBrain(net, population, i, GeneticAlphabetOrMatrix(options.GeneticAlphabetType),
                       TempFolder(), LsysWorkFiles::kWrite);
    const int food_amount = LayFood(options, grid, life);
    DrawFood(surface, grid);
    window.SetCaption(Caption(generation, i, food_amount, best_count, best_animat));
    PlaceAtStart(grid, animat, life);
    DrawAnimat(surface, animat.X, animat.Y, animat.Heading);
    const bool lived = LiveLife(options, grid, records, i, net, [&](int old_x, int old_y) {
      return ShowLifeStep(
          window, animat, old_x, old_y, [&] { return control.StopRequested; },
          [&] { return control.StepDelay; });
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

// Lives a worker steps together; their brain steps fill each other's waits on the adder.
// Matrix networks gain little beyond two, and each life holds a network of its own.
constexpr int kLivesPerWorker = kMaxBrainGroup;
constexpr int kMatrixLivesPerWorker = 2;

struct ParallelLives {
  const WorldOptionsRecord* options;
  const MappedFile* file;
  std::string_view text;
  const SectionOffsets* sections;
  const WorldGridRecord* world;
  AnimatRecordTable* records;
  const LifeSeeds* seeds;
  GeneticAlphabet alphabet;
  struct Life;
  GroupedHandOut<Life>* hand_out;
  std::atomic<bool> stop{false};
  std::atomic<int> finished{0};  // workers that have returned
  std::atomic<int> lives_done{0};
  std::atomic<int> best_food{0};
  std::array<int, kAnimats + 1> food_amounts{};
  std::array<std::exception_ptr, kAnimats + 1> errors{};
  // set when a development read past the next section's header, which the sequential
  // reader would have seen differently
  std::atomic<bool> irregular{false};

  struct Life {
    int animat = 0;  // 0: the slot is free
    int step = 0;
    std::unique_ptr<NeuronNet> net;
    std::unique_ptr<WorldGridRecord> grid;
  };

  // For the progress line: one more life done, and the most food of the lives done.
  void CountLifeDone(int food) {
    for (int best = best_food; food > best;) {
      if (best_food.compare_exchange_weak(best, food)) break;
    }
    ++lives_done;
  }

  // Grows animat i and puts it at its start; a failure leaves the slot free.
  void Begin(Life& life, int i) {
    const auto index = static_cast<std::size_t>(i);
    try {
      if (!life.net) {
        life.net = AllocateNeuronNet();
        life.grid = std::make_unique<WorldGridRecord>();
      }
      const std::size_t start = (*sections)[index];
      TextReader population(text.substr(start), Population.PopulationFile);
      DevelopAnimatBrain(*life.net, population, i, alphabet, TempFolder(), LsysWorkFiles::kSkip);
      if (i < kAnimats && start + population.MemoryOffset() > (*sections)[index + 1])
        irregular = true;
      // each section is read once, so the file is not held whole in memory
      file->Release(start, (*sections)[index + 1] - start);
      *life.grid = *world;
      Random random((*seeds)[index]);
      food_amounts[index] = LayFood(*options, *life.grid, random);
      PlaceAtStart(*life.grid, (*records)[i], random);
    } catch (...) {
      errors[index] = std::current_exception();
      stop = true;
      return;
    }
    life.animat = i;
    life.step = 0;
  }

  // Frees the slot of a life that has run its course (or never began); true when it did.
  bool EndIfDone(Life& life) {
    if (life.animat != 0 && LifeGoesOn(*options, (*records)[life.animat], life.step)) return false;
    if (life.animat != 0) CountLifeDone((*records)[life.animat].FoodEaten);
    life.animat = 0;
    hand_out->Finished();
    return true;
  }

  void Work() {
    std::array<Life, kLivesPerWorker> lives;
    const int group = alphabet == GeneticAlphabet::kLsys ? kLivesPerWorker : kMatrixLivesPerWorker;
    int held = 0;
    for (;;) {
      for (int g = 0; g < group; ++g) {
        Life& life = lives[static_cast<std::size_t>(g)];
        if (life.animat != 0 || stop) continue;
        const int i = hand_out->Take();
        if (i == 0) break;
        Begin(life, i);
        if (!EndIfDone(life)) ++held;
      }
      if (stop) break;
      if (held == 0) {
        if (!hand_out->Receive(lives[0], stop)) break;
        held = 1;
      } else if (held > 1 && hand_out->Wanted()) {
        for (Life& life : lives) {
          if (life.animat == 0) continue;
          hand_out->Give(std::move(life));
          life = Life{};
          --held;
          break;
        }
      }
      WorldGridRecord* grids[kLivesPerWorker];
      NeuronNet* nets[kLivesPerWorker];
      int animats[kLivesPerWorker];
      int steps[kLivesPerWorker];
      Life* stepped[kLivesPerWorker];
      int count = 0;
      for (Life& life : lives) {
        if (life.animat == 0) continue;
        grids[count] = life.grid.get();
        nets[count] = life.net.get();
        animats[count] = life.animat;
        steps[count] = ++life.step;
        stepped[count++] = &life;
      }
      StepAnimats(grids, *records, animats, nets, steps, count, options->JuvenilePeriod);
      if (stop.load(std::memory_order_relaxed)) break;
      for (int g = 0; g < count; ++g) held -= EndIfDone(*stepped[g]);
    }
    ++finished;
  }
};

// The evaluation on worker threads; false when the file's sections are not in the plain
// order that lets each life read its own section, and nothing was changed.
bool EvaluateOnThreads(const WorldOptionsRecord& options, MainWindow& window,
                       RunControlRecord& control, WorldGridRecord& grid, AnimatRecordTable& records,
                       int generation, const LifeSeeds& seeds, const MappedFile& file,
                       const SectionOffsets& sections) {
  const AnimatRecordTable before = records;
  const std::string_view text = file.Text();
  // the search for the sections read it all; each life reads its own section again
  file.Release(0, text.size());
  ParallelLives lives;
  lives.options = &options;
  lives.file = &file;
  lives.text = text;
  lives.sections = &sections;
  lives.world = &grid;
  lives.records = &records;
  lives.seeds = &seeds;
  lives.alphabet = GeneticAlphabetOrMatrix(options.GeneticAlphabetType);
  std::vector<std::thread> workers;
  const int threads = std::min(ThreadCount(control.EvaluationThreads), kAnimats);
  GroupedHandOut<ParallelLives::Life> hand_out(kAnimats);
  lives.hand_out = &hand_out;
  for (int t = 0; t < threads; ++t) workers.emplace_back([&lives] { lives.Work(); });
  // the window stays responsive, and a Stop reaches every running life within a step
  while (lives.finished.load() < threads) {
    window.EvaluationProgress(generation, lives.lives_done, lives.best_food);
    window.ProcessPendingEvents();
    if (control.StopRequested) lives.stop = true;  // a Stop chosen while the lives run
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
  if (control.StopRequested || lives.stop) {
    control.StopRequested = true;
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

void EvaluateGeneration(const WorldOptionsRecord& options, MainWindow& window,
                        RunControlRecord& control, WorldGridRecord& grid,
                        AnimatRecordTable& records, int generation, NeuronNet& net,
                        const LifeSeeds& seeds) {
  // the start search would never end in a world without a start cell
  if (!HasFreeStartCell(grid)) throw std::runtime_error("The world has no free start cell");
  // the file is open (mapped) for the whole generation, and read once
  const MappedFile population(Population.PopulationFile);
  // a section missing, repeated or out of order would let the animats after it grow from
  // the wrong text, with no error
  const SectionOffsets sections = CheckSections(population.Text(), Population.PopulationFile);
  if (ThreadCount(control.EvaluationThreads) > 1 && window.IsMinimised() &&
      control.StepDelay == 0 &&
      EvaluateOnThreads(options, window, control, grid, records, generation, seeds, population,
                        sections))
    return;
  EvaluateDrawn(options, window, control, grid, records, generation, net, seeds, population.Text());
}

}  // namespace ravlox
