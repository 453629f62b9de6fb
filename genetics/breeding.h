#pragma once
// Breeding the next generation from the scores of the one just evaluated.

#include <array>

#include "brain/animat_record.h"
#include "genetics/phase_inputs.h"
#include "platform/progress_window.h"
#include "platform/random.h"

namespace ravlox {

// Animat numbers by rank: entry 1 is the best; entry 0 is unused.
using RankList = std::array<int, kAnimats + 1>;

// Ranks by FoodEaten, highest first, ties by ascending animat number. Uses SavedFood as
// scratch; FoodEaten is as before afterwards.
RankList RankAnimats(AnimatRecordTable& animats);

// The highest partner rank of each slot 1..4.
int PartnerRankRange(int slot);
// A partner rank for the parent at rank k in the given slot, never k itself.
int DrawPartnerRank(int k, int slot, Random& random);

// Ranks the animats and writes the generation after the phase's (g + 1) of its population by
// the phase's settings: the 240 NextGenotypeFiles and a fresh PopulationWorkCopy, by the
// standard or the elitist scheme. The current generation's PopulationFile and GenotypeFiles
// are only read. `random` gives, in child order, each child's partner rank (crossed
// children) and then the seed of the child's own stream, from which all its crossover and
// mutation draws come; so the files are the same for any number of the phase's Threads. The
// window is used on the calling thread only, once per child in child order.
void BreedNewGeneration(const PhaseInputs& in, AnimatRecordTable& animats, ProgressWindow& window,
                        Random& random);

}  // namespace ravlox
