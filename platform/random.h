#pragma once
// Random draws: the basic draw is a uniform integer in 0..n-1.

#include <cstdint>
#include <optional>
#include <random>

namespace ravlox {

// The 128-bit product of two 64-bit numbers, as its two halves.
struct WideProduct {
  std::uint64_t high;
  std::uint64_t low;
};

inline WideProduct MultiplyWide(std::uint64_t a, std::uint64_t b) {
  // the compilers' 128-bit integer, outside ISO C++: __extension__ says it is meant
  __extension__ using Unsigned128 = unsigned __int128;
  const Unsigned128 m = static_cast<Unsigned128>(a) * b;
  return {static_cast<std::uint64_t>(m >> 64), static_cast<std::uint64_t>(m)};
}

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) : engine_(seed) {}
  void Seed(std::uint64_t seed) { engine_.seed(seed); }

  // Uniform integer in 0..n-1 (0 when n < 1); unbiased, and the same on every platform.
  int Below(int n) {
    if (n <= 1) return 0;
    const std::uint64_t range = static_cast<std::uint64_t>(n);
    WideProduct m = MultiplyWide(engine_(), range);
    if (m.low < range) {
      const std::uint64_t threshold = (0 - range) % range;
      while (m.low < threshold) m = MultiplyWide(engine_(), range);
    }
    return static_cast<int>(m.high);
  }

  // An event with chance X percent: a draw r in 1..100 gives r <= X.
  bool Chance(int percent) { return Below(100) + 1 <= percent; }

  // 64 raw bits, used to seed a stream of its own (one per life or child).
  std::uint64_t NextSeed() { return engine_(); }

 private:
  std::mt19937_64 engine_;
};

// A seed made from a seed and a number, e.g. the user's seed and a generation.
std::uint64_t MixSeed(std::uint64_t seed, std::uint64_t n);

// The generator of a run's draws, and the seed the user gave, if any; with one, the run
// reseeds the generator per generation from it.
struct RunRandomRecord {
  Random Generator;
  std::optional<std::uint64_t> UserSeed;
};

// Seeds it from the clock (runs are not reproducible) or from a seed the user gave.
void SeedRandomFromClock(RunRandomRecord& random);
void SeedRandom(RunRandomRecord& random, std::uint64_t seed);

}  // namespace ravlox
