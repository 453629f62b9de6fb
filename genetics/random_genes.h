#pragma once
// The random genes of connections: the hard weight that creation and mutation draw, and the
// connection flag and value that every creator draws.

#include "platform/random.h"
#include "settings/world_options.h"

namespace ravlox {

// A random hard connection weight: uniform over -10..-1 and 1..10.
inline int HardWeight(Random& random) {
  int v = 0;
  while (v == 0) v = random.Below(21) - 10;
  return v;
}

// 1 with chance init_cp, else 0.
inline int RandomConnectionFlag(const WorldOptionsRecord& options, Random& random) {
  return random.Chance(options.init_cp) ? 1 : 0;
}

// A hard weight with chance init_hcp; otherwise 100 with chance init_acp, else 0.
inline int RandomConnectionValue(const WorldOptionsRecord& options, Random& random) {
  if (random.Chance(options.init_hcp)) return HardWeight(random);
  return random.Chance(options.init_acp) ? 100 : 0;
}

}  // namespace ravlox
