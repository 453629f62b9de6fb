#include "app/evaluation.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/animat_brain.h"
#include "app/life.h"
#include "app/life_order.h"
#include "app/life_view.h"
#include "app/main_window.h"
#include "app/population_sections.h"
#include "app/run_control.h"
#include "brain/neuron_net.h"
#include "brain/senses_actions.h"
#include "genetics/lineage_file.h"
#include "genetics/population_values.h"
#include "platform/files.h"
#include "platform/mapped_file.h"
#include "platform/parallel_for.h"
#include "platform/text_reader.h"
#include "view/world_view.h"

namespace ravlox {

namespace {

std::string Caption(const std::string& name, int generation, int animat, int food_amount,
                    int best_count, int best_animat) {
  std::string caption = "Ravlox - " + name + " - Generation " + std::to_string(generation) +
                        " - GNN Animat " + std::to_string(animat) + " - Food amount is " +
                        std::to_string(food_amount);
  if (animat > 1) {
    caption += "  - Max food count this generation is " + std::to_string(best_count) +
               " for gnn animat number " + std::to_string(best_animat);
  }
  return caption;
}

// The sequential evaluation, drawing as it goes.
void EvaluateDrawn(const EvaluationInputs& in, GenerationState& state,
                   const RunControlRecord& control, MainWindow& window, std::string_view text) {
  const PopulationValuesRecord& values = in.Population;
  WorldGridRecord& grid = state.Grid;
  DrawingSurface& surface = window.Surface();
  WorldViewRecord& view = window.View();
  TextReader population(text, values.PopulationFile);
  // the window shows the lives, not their brains, and the records are all they leave
  state.Net.KeepMotorPathsOnly();
  int best_count = 0;
  int best_animat = 0;
  window.EvaluationProgress(in.Generation, 0, 0);
  for (int i = 1; i <= kAnimats; ++i) {
    Random life(in.Seeds[static_cast<std::size_t>(i)]);
    AnimatRecord& animat = state.Records[i];
    DevelopAnimatBrain(state.Net, population, i,
                       GeneticAlphabetOrMatrix(in.Options.GeneticAlphabetType), TempFolder(values),
                       LsysWorkFiles::kWrite);
    const int food_amount = LayFood(in.Parameters, grid, life);
    DrawFood(surface, view, grid);
    window.SetCaption(
        Caption(values.PopulationName, in.Generation, i, food_amount, best_count, best_animat));
    PlaceAtStart(grid, animat, life);
    DrawAnimat(surface, view, animat.X, animat.Y, animat.Heading);
    const bool lived =
        LiveLife(in.Parameters, grid, state.Records, i, state.Net, [&](int old_x, int old_y) {
          return ShowLifeStep(
              window, animat, old_x, old_y, [&] { return control.StopRequested; },
              [&] { return control.StepDelay; });
        });
    if (!lived) return;
    if (animat.FoodEaten > best_count) {
      best_count = animat.FoodEaten;
      best_animat = i;
    }
    window.EvaluationProgress(in.Generation, i, best_count);
    EraseCell(surface, view, animat.X, animat.Y);
    DrawBarriers(surface, view, grid);
  }
}

// Lives a worker steps together; their brain steps fill each other's waits on the adder.
// Matrix networks gain little beyond two, and each life holds a network of its own.
constexpr int kLivesPerWorker = kMaxBrainGroup;
constexpr int kMatrixLivesPerWorker = 2;

struct ParallelLives {
  const EvaluationInputs* in;
  const MappedFile* file;
  std::string_view text;
  const SectionOffsets* sections;
  const WorldGridRecord* world;
  AnimatRecordTable* records;
  GeneticAlphabet alphabet;
  std::array<int, kAnimats + 1> food_amounts{};
  // set when a development read past the next section's header, which the sequential
  // reader would have seen differently
  std::atomic<bool> irregular{false};

  struct Life {
    int step = 0;
    std::unique_ptr<NeuronNet> net;
    std::unique_ptr<WorldGridRecord> grid;
  };

  // Grows animat i and puts it at its start; false when its life is over before a step.
  bool Begin(Life& life, int i) {
    const auto index = static_cast<std::size_t>(i);
    if (!life.net) {
      life.net = AllocateNeuronNet();
      // a life here leaves nothing but its record behind
      life.net->KeepMotorPathsOnly();
      life.grid = std::make_unique<WorldGridRecord>();
    }
    const std::size_t start = (*sections)[index];
    TextReader population(text.substr(start), in->Population.PopulationFile);
    DevelopAnimatBrain(*life.net, population, i, alphabet, TempFolder(in->Population),
                       LsysWorkFiles::kSkip);
    if (i < kAnimats && start + population.MemoryOffset() > (*sections)[index + 1])
      irregular = true;
    // each section is read once, so the file is not held whole in memory
    file->Release(start, (*sections)[index + 1] - start);
    *life.grid = *world;
    Random random(in->Seeds[index]);
    food_amounts[index] = LayFood(in->Parameters, *life.grid, random);
    PlaceAtStart(*life.grid, (*records)[i], random);
    life.step = 0;
    return LifeGoesOn(in->Parameters, (*records)[i], 0);
  }

  void Step(Life* const lives[], const int animats[], int count) {
    WorldGridRecord* grids[kLivesPerWorker];
    NeuronNet* nets[kLivesPerWorker];
    int steps[kLivesPerWorker];
    for (int g = 0; g < count; ++g) {
      grids[g] = lives[g]->grid.get();
      nets[g] = lives[g]->net.get();
      steps[g] = ++lives[g]->step;
    }
    StepAnimats(grids, *records, animats, nets, steps, count, in->Parameters.JuvenilePeriod);
  }

  bool Ended(const Life& life, int i) const {
    return !LifeGoesOn(in->Parameters, (*records)[i], life.step);
  }
};

// Runs every life on the workers, each reported in animat order as the sequential
// evaluation reports them.
ParallelForEnd RunLives(ParallelLives& lives, RunControlRecord& control, MainWindow& window) {
  const EvaluationInputs& in = *lives.in;
  const AnimatRecordTable& records = *lives.records;
  const int group =
      lives.alphabet == GeneticAlphabet::kLsys ? kLivesPerWorker : kMatrixLivesPerWorker;
  int best_food = 0;
  window.EvaluationProgress(in.Generation, 0, 0);
  ParallelForCalls calls;
  calls.consume = [&](int i) {
    best_food = std::max(best_food, records[i].FoodEaten);
    window.EvaluationProgress(in.Generation, i, best_food);
  };
  // the window stays responsive, and a Stop reaches every running life within a step
  calls.poll = [&] {
    window.ProcessPendingEvents();
    return !control.StopRequested;
  };
  // a long life begun last would end alone while the other workers idle
  const LifeOrder order = ExpectedLongestFirst(LineageFile(in.Population), in.Generation);
  using Life = ParallelLives::Life;
  return GroupedParallelFor<kLivesPerWorker, Life>(
      kAnimats, WorkerThreads(in.Threads), group,
      [&](Life& life, int i) { return lives.Begin(life, i); },
      [&](Life* const held[], const int animats[], int count) { lives.Step(held, animats, count); },
      [&](const Life& life, int i) { return lives.Ended(life, i); }, calls, order);
}

// What the sequential evaluation shows and leaves behind, in animat order: the captions,
// the L-system work files of the last animat and the barriers.
void ShowLivesDone(const ParallelLives& lives, MainWindow& window) {
  const EvaluationInputs& in = *lives.in;
  const AnimatRecordTable& records = *lives.records;
  int best_count = 0, best_animat = 0;
  for (int i = 1; i <= kAnimats; ++i) {
    window.SetCaption(Caption(in.Population.PopulationName, in.Generation, i,
                              lives.food_amounts[static_cast<std::size_t>(i)], best_count,
                              best_animat));
    if (records[i].FoodEaten > best_count) {
      best_count = records[i].FoodEaten;
      best_animat = i;
    }
  }
  if (lives.alphabet == GeneticAlphabet::kLsys) {
    auto net = AllocateNeuronNet();
    TextReader last(lives.text.substr((*lives.sections)[kAnimats]), in.Population.PopulationFile);
    DevelopAnimatBrain(*net, last, kAnimats, GeneticAlphabet::kLsys, TempFolder(in.Population),
                       LsysWorkFiles::kWrite);
  }
  DrawBarriers(window.Surface(), window.View(), *lives.world);
}

// The evaluation on worker threads; false when the file's sections are not in the plain
// order that lets each life read its own section, and nothing was changed.
bool EvaluateOnThreads(const EvaluationInputs& in, GenerationState& state,
                       RunControlRecord& control, MainWindow& window, const MappedFile& file,
                       const SectionOffsets& sections) {
  const AnimatRecordTable before = state.Records;
  const std::string_view text = file.Text();
  // the search for the sections read it all; each life reads its own section again
  file.Release(0, text.size());
  ParallelLives lives;
  lives.in = &in;
  lives.file = &file;
  lives.text = text;
  lives.sections = &sections;
  lives.world = &state.Grid;
  lives.records = &state.Records;
  lives.alphabet = GeneticAlphabetOrMatrix(in.Options.GeneticAlphabetType);
  const ParallelForEnd end = RunLives(lives, control, window);
  window.ProcessPendingEvents();
  if (end.failure) std::rethrow_exception(end.failure);
  if (lives.irregular) {
    state.Records = before;
    return false;
  }
  if (control.StopRequested || end.stopped) {
    control.StopRequested = true;
    return true;
  }
  ShowLivesDone(lives, window);
  return true;
}

}  // namespace

LifeSeeds DrawLifeSeeds(Random& random) {
  LifeSeeds seeds{};
  for (int i = 1; i <= kAnimats; ++i) seeds[static_cast<std::size_t>(i)] = random.NextSeed();
  return seeds;
}

bool HasFreeStartCell(const WorldGridRecord& grid) {
  for (int x = kStartFirstX; x <= kStartLastX; ++x) {
    for (int y = kStartFirstY; y <= kStartLastY; ++y) {
      if (IsCellFree(grid, x, y)) return true;
    }
  }
  return false;
}

void EvaluateGeneration(const EvaluationInputs& in, GenerationState& state,
                        RunControlRecord& control, MainWindow& window) {
  // the start search would never end in a world without a start cell
  if (!HasFreeStartCell(state.Grid)) throw std::runtime_error("The world has no free start cell");
  // the file is open (mapped) for the whole generation, and read once
  // its pages are read as the section check's workers touch them
  const MappedFile population(in.Population.PopulationFile, MappedFile::Pages::kWhenTouched);
  // a section missing, repeated or out of order would let the animats after it grow from
  // the wrong text, with no error
  const SectionOffsets sections = CheckSections(population.Text(), in.Population.PopulationFile);
  if (WorkerThreads(in.Threads) > 1 && window.IsMinimised() && control.StepDelay == 0 &&
      EvaluateOnThreads(in, state, control, window, population, sections))
    return;
  EvaluateDrawn(in, state, control, window, population.Text());
}

}  // namespace ravlox
