#include "genetics/mutation_rates.h"

#include "platform/random.h"
#include "settings/world_options.h"

namespace ravlox {

bool MutatesInGeneration(int g) {
  const int interval = WorldOptions.MutationInterval;
  return interval <= 1 || g % interval == 0;
}

MutationRates MutationRatesFor(int g) {
  const int factor = g % 16 == 0 ? 4 : (g % 8 == 0 ? 2 : 1);
  return {factor * WorldOptions.m_f_g1, factor * WorldOptions.m_f_g2};
}

int DrawPerTenThousand(Random& random) {
  return random.Below(10000) + 1;
}

}  // namespace ravlox
