/*
 * Sets the stop request, changes the step delay in place, and waits while the window's events are
 * handled.
 */
#include "app/run_control.h"

#include "app/main_window.h"
#include "platform/clock.h"

namespace ravlox {

void StopClick(RunControlRecord& control) {
  control.StopRequested = true;
}

void AddDelay1Click(int& step_delay) {
  step_delay = step_delay == 0 ? 50 : step_delay + 10;
}

void ReduceDelay1Click(int& step_delay) {
  // From 50 the delay goes 40, 30, 20, 10, 5, 2, 1, 0.
  step_delay = step_delay > 20 ? step_delay - 10 : step_delay / 2;
}

void RemoveDelay1Click(int& step_delay) {
  step_delay = 0;
}

void WaitDelay(MainWindow& window, int milliseconds) {
  const auto start = TickCountMs();
  do {
    window.ProcessPendingEvents();
    SleepOneMs();
  } while (TickCountMs() - start < milliseconds);
}

}  // namespace ravlox
