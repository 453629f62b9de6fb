#pragma once
// Mutation of a Matrix genotype.

#include <string>
#include <string_view>

#include "genetics/mutation_rates.h"
#include "genetics/phase_inputs.h"
#include "genetics/text_buffer.h"
#include "platform/progress_window.h"
#include "platform/random.h"

namespace ravlox {

// Mutates one connection entry with the rates P1 (flag) and P2 (value); the flag is drawn
// for first.
void MutateMatrixEntry(const WorldOptionsRecord& options, const RunParametersRecord& parameters,
                       int& flag, int& value, const MutationRates& rates, Random& random);

// Writes into `out` the Matrix genotype `child` (read as the file `name`) mutated with the
// rates of the phase's generation, with a fresh three-blank trailer; pending events are
// processed on `window` after every entry when one is given.
void MutateMatrixGenotype(const PhaseInputs& in, std::string_view child, const std::string& name,
                          TextBuffer& out, ProgressWindow* window, Random& random);

}  // namespace ravlox
