#include "app/run_control.h"

#include "app/main_window.h"
#include "platform/clock.h"

namespace ravlox {

bool StopRequested = true;
int StepDelay = 0;

void StopClick() {
  StopRequested = true;
}

void AddDelay1Click() {
  StepDelay = StepDelay == 0 ? 50 : StepDelay + 10;
}

void ReduceDelay1Click() {
  StepDelay = StepDelay > 20 ? StepDelay - 10 : StepDelay / 2;
}

void RemoveDelay1Click() {
  StepDelay = 0;
}

void WaitDelay(MainWindow& window, int milliseconds) {
  const auto start = TickCountMs();
  do {
    window.ProcessPendingEvents();
    SleepOneMs();
  } while (TickCountMs() - start < milliseconds);
}

}  // namespace ravlox
