#pragma once
// Millisecond tick count and a short sleep.

#include <cstdint>

namespace ravlox {

std::int64_t TickCountMs();  // milliseconds since an arbitrary fixed point
void SleepOneMs();

}  // namespace ravlox
