/*
 * Reads the steady clock, so that differences between ticks are unaffected by changes to the
 * system time.
 */
#include "platform/clock.h"

#include <chrono>
#include <thread>

namespace ravlox {

std::int64_t TickCountMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void SleepOneMs() {
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace ravlox
