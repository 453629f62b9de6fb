#include "genetics/mutation_rates.h"

#include <algorithm>
#include <cstdint>

#include "platform/random.h"
#include "settings/world_options.h"

namespace ravlox {

namespace {

// The top of every draw a rate is compared with: r <= P for r in 1..10,000, and
// P >= (8 - L) x r x LsysMutationScale for grammar symbols at the fixed scale 1. A larger
// rate changes no outcome, so the product is clamped there instead of overflowing.
constexpr std::int64_t kSureRate = 8 * 10000;

int ScaledRate(int factor, int stored) {
  return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{factor} * stored, 0, kSureRate));
}

}  // namespace

bool MutatesInGeneration(const RunParametersRecord& parameters, int g) {
  const int interval = parameters.MutationInterval;
  return interval <= 1 || g % interval == 0;
}

MutationRates MutationRatesFor(const WorldOptionsRecord& options, int g) {
  const int factor = g % 16 == 0 ? 4 : (g % 8 == 0 ? 2 : 1);
  return {ScaledRate(factor, options.m_f_g1), ScaledRate(factor, options.m_f_g2)};
}

int DrawPerTenThousand(Random& random) {
  return random.Below(10000) + 1;
}

}  // namespace ravlox
