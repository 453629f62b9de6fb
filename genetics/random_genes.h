#pragma once
// The random connection flag and value that every creator draws.

#include "platform/random.h"
#include "settings/world_options.h"

namespace ravlox {

// 1 with chance init_cp, else 0.
inline int RandomConnectionFlag(const WorldOptionsRecord& options, Random& random) {
  return random.Chance(options.init_cp) ? 1 : 0;
}

// A hard weight with chance init_hcp; otherwise 100 with chance init_acp, else 0.
inline int RandomConnectionValue(const WorldOptionsRecord& options, Random& random) {
  if (random.Chance(options.init_hcp)) return random.HardWeight();
  return random.Chance(options.init_acp) ? 100 : 0;
}

}  // namespace ravlox
