#include "platform/random.h"

#include <chrono>

namespace ravlox {

namespace {
Random process_random;
bool has_user_seed = false;
std::uint64_t user_seed = 0;
}  // namespace

Random& ProcessRandom() { return process_random; }

void SeedProcessRandomFromClock() {
  has_user_seed = false;
  process_random.Seed(static_cast<std::uint64_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count()));
}

void SeedProcessRandom(std::uint64_t seed) {
  has_user_seed = true;
  user_seed = seed;
  process_random.Seed(seed);
}

bool ProcessRandomHasUserSeed() { return has_user_seed; }
std::uint64_t ProcessRandomUserSeed() { return user_seed; }

}  // namespace ravlox
