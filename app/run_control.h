#pragma once
// Run control: the stop request and the step delay, and the commands that change them.

namespace ravlox {

class MainWindow;

// True means that no run may go on; true from start-up until Start begins a run.
extern bool StopRequested;
// Milliseconds to wait after every animat step; 0 at start-up.
extern int StepDelay;

void StopClick();          // Stop
void AddDelay1Click();     // Add Delay: 0 becomes 50, else +10
void ReduceDelay1Click();  // Reduce Delay: -10 above 20, else halved
void RemoveDelay1Click();  // Remove Delay: 0
// Waits this long while keeping the window responsive; the loop runs at least once.
void WaitDelay(MainWindow& window, int milliseconds);

}  // namespace ravlox
