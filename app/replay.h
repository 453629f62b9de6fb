#pragma once
// Replaying lives of the last evaluated generation: the same world, food, start and brain
// as in the evaluation, from the population file and the seeds it kept in the temp folder.

#include <functional>
#include <string>

#include "app/replay_record.h"
#include "platform/file_lock.h"
#include "settings/genetic_alphabet.h"

namespace ravlox {

class MainWindow;
struct AnimatRecord;
struct NeuronNet;
struct WorldGridRecord;

// The record and the evaluated population it belongs to.
struct ReplaySource {
  ReplayRecord record;
  std::string previous_file;                            // the evaluated population file
  GeneticAlphabet alphabet = GeneticAlphabet::kMatrix;  // of its file, as developed
  FileLock lock;  // the population's, shared while the source lives
};

// Locks the population at `population_file` shared, reads its replay record and checks it
// against the evaluated population. Raises an error naming the file when the population
// is in use, when either is missing or unreadable, or when they hold different
// generations.
ReplaySource OpenReplay(const std::string& population_file);

// The animat with the highest evaluated food count; of equal counts the lowest number.
int BestReplayAnimat(const ReplayRecord& record);

// One moment of a replayed life: after step `step`, or at the start cell for step 0.
struct ReplayStep {
  int animat;
  int step;
  const AnimatRecord& state;  // X, Y, Heading, FoodEaten, Bumps so far
  int old_x, old_y;           // the cell before this step; the start cell at step 0
  const NeuronNet& net;       // the brain with this step's outputs
  const WorldGridRecord& grid;
};

// Called at every moment of a life; false ends the replay.
using ReplayObserver = std::function<bool(const ReplayStep&)>;

// Lives animats first..last (1 <= first <= last <= 240) again, in order; the brains of
// the animats before `first` are grown too, so that each section is read as the
// evaluation read it. Nothing is written to the population's files. False when the
// observer ended the replay.
bool ReplayLives(const ReplaySource& source, MainWindow& window, int first, int last,
                 const ReplayObserver& observe);

}  // namespace ravlox
