/*
 * Brings back lives of an evaluated generation from its replay record and the population file kept
 * with it. OpenReplay locks the population and pairs the two files by generation number;
 * ReplayLives then builds the world from its seed, grows the brains in file order and runs the
 * chosen lives. Each moment goes to the observer, whose answer decides whether the replay goes on.
 */
#include "app/replay.h"

#include <memory>
#include <stdexcept>

#include "app/animat_brain.h"
#include "app/evaluation.h"
#include "app/generation_world.h"
#include "app/life.h"
#include "app/main_window.h"
#include "app/population_lock.h"
#include "brain/animat_record.h"
#include "brain/neuron_net.h"
#include "platform/files.h"
#include "platform/text_reader.h"
#include "settings/ini_file.h"
#include "world/world_grid.h"

namespace ravlox {

ReplaySource OpenReplay(const std::string& population_file) {
  ReplaySource source;
  std::string name;
  // The lock comes before the files are looked at, so that a command needing it exclusive cannot
  // change them between the checks and the replay.
  source.lock = LockNamedPopulation(population_file, LockMode::kShared, name);
  const std::string record_file = ReplayRecordFile(population_file);
  source.previous_file = PreviousPopulationFile(population_file);
  if (!FileExists(record_file)) {
    throw std::runtime_error("Nothing to replay: there is no replay record \"" + record_file +
                             "\"; it is written when a generation has been evaluated.");
  }
  if (!FileExists(source.previous_file)) {
    throw std::runtime_error("Nothing to replay: the evaluated population file \"" +
                             source.previous_file + "\" is missing.");
  }
  source.record = ReadReplayRecord(record_file);
  const IniFile main = IniFile::LoadSection(source.previous_file, "Main");
  // A file without the key gives -1, which differs from the number of any generation counted from
  // 0.
  const int generation = main.ReadInt("Main", "PopulationGeneration", -1);
  if (generation != source.record.generation) {
    throw std::runtime_error("Cannot replay: the replay record \"" + record_file +
                             "\" is of generation " + std::to_string(source.record.generation) +
                             " but the evaluated population file \"" + source.previous_file +
                             "\" holds generation " + std::to_string(generation) + ".");
  }
  source.alphabet = GeneticAlphabetOrMatrix(main.ReadText("Main", "GeneticAlphabetType", ""));
  return source;
}

// Only a strictly higher count replaces the best so far: with food 5, 9, 9 for animats 1 to 3 the
// answer is 2, and with all counts 0 it is 1.
int BestReplayAnimat(const ReplayRecord& record) {
  int best = 1;
  for (int i = 2; i <= kAnimats; ++i) {
    if (record.food[static_cast<std::size_t>(i)] > record.food[static_cast<std::size_t>(best)])
      best = i;
  }
  return best;
}

bool ReplayLives(const ReplaySource& source, MainWindow& window, int first, int last,
                 const ReplayObserver& observe) {
  if (first < 1 || last > kAnimats || first > last)
    throw std::invalid_argument("animats to replay out of 1..240");
  const ReplayRecord& record = source.record;
  auto grid = std::make_unique<WorldGridRecord>();
  if (!BuildGenerationWorld(*grid, window, record.world_type, record.world_seed)) {
    throw std::runtime_error("The world \"" + record.world_type + "\" of generation " +
                             std::to_string(record.generation) + " has no free start cell.");
  }
  auto net = AllocateNeuronNet();
  auto records = std::make_unique<AnimatRecordTable>();
  // the fixed run parameters are never stored, so a run has the built-in ones
  const RunParametersRecord fixed;
  // One reader serves all the animats, so each brain is read on from where the one before it
  // ended.
  TextReader population(source.previous_file);
  const std::string temp_folder = FolderOf(source.previous_file);
  for (int i = 1; i <= last; ++i) {
    DevelopAnimatBrain(*net, population, i, source.alphabet, temp_folder, LsysWorkFiles::kSkip);
    // For first = last = 3, brains 1 and 2 are grown only to move the reader on, and brain 3 alone
    // gets a life. Pending events are handled meanwhile, so the window still responds.
    if (i < first) {
      window.ProcessPendingEvents();
      continue;
    }
    AnimatRecord& animat = (*records)[i];
    animat = AnimatRecord{};
    animat.Number = static_cast<std::uint16_t>(i);
    // Food and start cell draw from this one generator, so the order of the next two calls is part
    // of the result: swapped, the same seed would give another life.
    Random life(record.life_seeds[static_cast<std::size_t>(i)]);
    LayFood(fixed, *grid, life);
    PlaceAtStart(*grid, animat, life);
    // Step 0 has no earlier cell, so the start cell is passed as both old and present. The lambda
    // below raises the count before it reports, so the first real step is 1.
    if (!observe({i, 0, animat, animat.X, animat.Y, *net, *grid})) return false;
    int step = 0;
    const bool lived = LiveLife(fixed, *grid, *records, i, *net, [&](int old_x, int old_y) {
      return observe({i, ++step, animat, old_x, old_y, *net, *grid});
    });
    if (!lived) return false;
  }
  return true;
}

}  // namespace ravlox
