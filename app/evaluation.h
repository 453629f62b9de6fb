#pragma once
// The evaluation of a generation: each of the 240 animats lives once, alone in the world.

#include <array>
#include <cstdint>

#include "brain/animat_record.h"

namespace ravlox {

class MainWindow;
class Random;
struct NeuronNet;
struct PopulationValuesRecord;
struct RunControlRecord;
struct WorldOptionsRecord;
struct WorldGridRecord;

// One seed per life, entry i for animat i; each life draws only from its own stream, so
// a generation's results do not depend on how its lives are scheduled.
using LifeSeeds = std::array<std::uint64_t, kAnimats + 1>;

// Draws the 240 life seeds from the generator, in animat order.
LifeSeeds DrawLifeSeeds(Random& random);
// True when the world has a cell (x 2..98, y 2..78) on which an animat may start.
bool HasFreeStartCell(const WorldGridRecord& grid);
// Lets animats 1..240 live by the given settings, developing each from the PopulationFile of
// `values`; returns early, with the scores so far, when the control's StopRequested is set. While
// the window is minimised and there is no step delay, the lives run on the control's
// EvaluationThreads with the same results.
void EvaluateGeneration(const WorldOptionsRecord& options, const PopulationValuesRecord& values,
                        MainWindow& window, RunControlRecord& control, WorldGridRecord& grid,
                        AnimatRecordTable& records, int generation, NeuronNet& net,
                        const LifeSeeds& seeds);

}  // namespace ravlox
