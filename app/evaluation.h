#pragma once
// The evaluation of a generation: each of the 240 animats lives once, alone in the world.

#include <array>
#include <cstdint>

#include "app/generation_state.h"
#include "brain/animat_record.h"
#include "genetics/phase_inputs.h"

namespace ravlox {

class MainWindow;
class Random;
struct RunControlRecord;
struct WorldGridRecord;

// One seed per life, entry i for animat i; each life draws only from its own stream, so
// a generation's results do not depend on how its lives are scheduled.
using LifeSeeds = std::array<std::uint64_t, kAnimats + 1>;

// What the evaluation reads: the phase's inputs and the seeds of its lives.
struct EvaluationInputs : PhaseInputs {
  const LifeSeeds& Seeds;
};

// Draws the 240 life seeds from the generator, in animat order.
LifeSeeds DrawLifeSeeds(Random& random);
// True when the world has a cell of the start range on which an animat may start.
bool HasFreeStartCell(const WorldGridRecord& grid);
// Lets animats 1..240 live by the phase's settings in the state's world, developing each from
// the PopulationFile of the phase's population; returns early, with the scores so far, when
// the control's StopRequested is set. While the window is minimised and there is no step
// delay, the lives run on the phase's Threads with the same results.
void EvaluateGeneration(const EvaluationInputs& in, GenerationState& state,
                        RunControlRecord& control, MainWindow& window);

}  // namespace ravlox
