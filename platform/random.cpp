/*
 * Seeds a run's generator from the clock or from a given number, and derives further seeds from a
 * seed and a number without keeping any state.
 */
#include "platform/random.h"

#include <chrono>

namespace ravlox {

std::uint64_t MixSeed(std::uint64_t seed, std::uint64_t n) {
  // splitmix64 of the pair, so that neighbouring numbers give unrelated seeds
  std::uint64_t z = seed + 0x9E3779B97F4A7C15ull * (n + 1);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

void SeedRandomFromClock(RunRandomRecord& random) {
  // Cleared so that a seed given earlier does not outlive the change to the clock.
  random.UserSeed.reset();
  random.Generator.Seed(static_cast<std::uint64_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count()));
}

void SeedRandom(RunRandomRecord& random, std::uint64_t seed) {
  random.UserSeed = seed;
  random.Generator.Seed(seed);
}

}  // namespace ravlox
