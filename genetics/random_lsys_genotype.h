#pragma once
// Random Lsys genotypes as a new population holds them (15 lines, no trailer).

#include "brain/lsys_development.h"
#include "platform/random.h"
#include "platform/text_writer.h"
#include "settings/world_options.h"

namespace ravlox {

// Symbols uniform over each line's alphabet; the connection grammar's terminal letters with
// chance init_cp uniform over a..p, otherwise over a, b, c, e and i; the value table of 64
// random connection values. Drawn in the order the lines are written.
LsysGenotype DrawLsysGenotype(const WorldOptionsRecord& options, Random& random);

// The 14 grammar lines, then the value table with each value followed by one blank.
void WriteLsysGenotype(TextWriter& out, const LsysGenotype& genotype);

}  // namespace ravlox
