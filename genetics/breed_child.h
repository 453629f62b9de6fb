#pragma once
// Making one child: crossover of two parents' genotypes, mutation for slots 3 and 4.

#include <cstdint>
#include <string>

#include "genetics/matrix_parent.h"
#include "genetics/phase_inputs.h"
#include "genetics/population_values.h"
#include "genetics/text_buffer.h"
#include "platform/random.h"
#include "settings/world_options.h"

namespace ravlox {

// One child of the next generation as breeding plans it: an unchanged or mutated copy of
// parent1, or a cross of parent1 and parent2 in a slot 1..4. The child draws only from its
// own stream, seeded by `seed`.
struct ChildPlan {
  enum class Kind { kCopy, kMutatedCopy, kCross };
  Kind kind = Kind::kCross;
  int parent1 = 0;
  int parent2 = 0;
  int slot = 0;
  std::uint64_t seed = 0;
};

// What a child made in memory leaves: its genotype, and whether a mutation wrote it (the
// MutationWorkFile would then hold the same text).
struct MadeChild {
  std::string text;
  bool mutated = false;
};

// Makes, by the phase's settings, the child of `plan` for the generation after the phase's
// from the current genotype files of its population, in memory and without the window: the
// crossover of the population's alphabet and, for slots 3 and 4 and mutated copies, its
// mutation, drawn from the plan's own stream. `scratch` is reused between calls. Lsys crosses
// take the pieces per line of LSystemCrossoverMode. Matrix crosses take their parents from
// `matrix_parents` when given, read once for all the children of a breeding.
void BreedChildGenotype(const PhaseInputs& in, const ChildPlan& plan, TextBuffer& scratch,
                        MadeChild& child, MatrixParents* matrix_parents = nullptr);

}  // namespace ravlox
