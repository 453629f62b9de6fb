#pragma once
// AnimatRecord: one animat's place, heading and scores in the current generation.

#include <array>
#include <cstdint>

namespace ravlox {

constexpr int kAnimats = 240;
constexpr int StarvationLimit = 256;

struct AnimatRecord {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  char Heading = 'n';  // 'n', 'e', 's' or 'w'
  std::uint16_t Number = 0;
  std::int32_t FoodEaten = 0;
  std::int32_t Bumps = 0;
  std::int32_t LastMealStep = 0;
  std::int32_t SavedFood = 0;  // scratch while breeding ranks the animats
};

// Numbered 1..240; entry 0 is unused.
struct AnimatRecordTable {
  std::array<AnimatRecord, kAnimats + 1> records;
  AnimatRecord& operator[](int n) { return records[static_cast<std::size_t>(n)]; }
  const AnimatRecord& operator[](int n) const { return records[static_cast<std::size_t>(n)]; }
};

}  // namespace ravlox
