#pragma once
// Run control: the stop request and the step delay, and the commands that change them.

namespace ravlox {

class MainWindow;

struct RunControlRecord {
  // True means that no run may go on; true from start-up until Start begins a run.
  bool StopRequested = true;
  // Milliseconds to wait after every animat step; 0 at start-up.
  int StepDelay = 0;
};

void StopClick(RunControlRecord& control);  // Stop
void AddDelay1Click(int& step_delay);       // Add Delay: 0 becomes 50, else +10
void ReduceDelay1Click(int& step_delay);    // Reduce Delay: -10 above 20, else halved
void RemoveDelay1Click(int& step_delay);    // Remove Delay: 0
// Waits this long while keeping the window responsive; the loop runs at least once.
void WaitDelay(MainWindow& window, int milliseconds);

}  // namespace ravlox
