#pragma once
// Mutation of a Matrix genotype.

#include <string>
#include <string_view>

#include "genetics/mutation_rates.h"
#include "genetics/text_buffer.h"
#include "platform/progress_window.h"
#include "platform/random.h"

namespace ravlox {

// Mutates one connection entry with the rates P1 (flag) and P2 (value); the flag is drawn
// for first.
void MutateMatrixEntry(const WorldOptionsRecord& options, int& flag, int& value, int p1, int p2,
                       Random& random);

// Writes into `out` the Matrix genotype `child` (read as the file `name`) mutated with the
// given rates, with a fresh three-blank trailer; pending events are processed on `window`
// after every entry when one is given.
void MutateMatrixGenotype(const WorldOptionsRecord& options, std::string_view child,
                          const std::string& name, TextBuffer& out, const MutationRates& rates,
                          ProgressWindow* window, Random& random);

}  // namespace ravlox
