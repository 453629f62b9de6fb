#pragma once
// Mutation of an Lsys genotype.

#include <string>
#include <string_view>

#include "genetics/mutation_rates.h"
#include "genetics/phase_inputs.h"
#include "genetics/text_buffer.h"
#include "platform/random.h"
#include "platform/text_reader.h"
#include "platform/text_writer.h"

namespace ravlox {

// Copies one grammar (seven lines) from `in` to `out`, redrawing each symbol of line L
// (0..6) from its line's alphabet when p >= (8 - L) * r * LsysMutationScale for a draw r in
// 1..10,000.
void MutateGrammar(const RunParametersRecord& parameters, TextReader& in, TextBuffer& out, int p,
                   Random& random);
// One value of the value table with the rate p2.
int MutateValueTableEntry(const WorldOptionsRecord& options, int value, int p2, Random& random);

// Writes into `out` the Lsys genotype `child` (read as the file `name`) mutated with the
// rates of the phase's generation, in the 50-line layout.
void MutateLsysGenotype(const PhaseInputs& in, std::string_view child, const std::string& name,
                        TextBuffer& out, Random& random);

}  // namespace ravlox
