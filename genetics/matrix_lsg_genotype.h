#pragma once
// Matrix genotypes grown from random L-systems.

#include <string>

#include "brain/lsys_development.h"
#include "platform/text_writer.h"

namespace ravlox {

// Expands both grammars of `genotype` through the four development work files in
// `temp_folder`, merges the streams into "mknet1.tmp", and writes the merged pairs to `out`
// as a Matrix genotype with the two-blank trailer. `flags` and `values` are scratch.
void WriteMatrixLsgGenotype(TextWriter& out, const LsysGenotype& genotype,
                            const std::string& temp_folder, GrammarStreams& flags,
                            GrammarStreams& values);

}  // namespace ravlox
