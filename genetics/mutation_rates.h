#pragma once
// The generation-dependent mutation rates, in chances out of 10,000.

#include "platform/random.h"
#include "settings/run_parameters.h"
#include "settings/world_options.h"

namespace ravlox {

struct MutationRates {
  int P1 = 0;  // gene type 1: connection flags, connection-grammar symbols
  int P2 = 0;  // gene type 2: connection values, value-grammar symbols and value table
};

// False in generations that are not a multiple of MutationInterval.
bool MutatesInGeneration(const RunParametersRecord& parameters, int g);
// m_f_g1 and m_f_g2, four times in generations divisible by 16, twice in the other
// generations divisible by 8; a negative product gives 0, one beyond every draw's range
// the top of that range.
MutationRates MutationRatesFor(const WorldOptionsRecord& options, int g);

// A draw r uniform in 1..10,000.
int DrawPerTenThousand(Random& random);

}  // namespace ravlox
