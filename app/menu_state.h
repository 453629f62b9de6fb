#pragma once
// The main menu's items and the states the commands leave them in, as one table: which items
// each state enables and disables, and which it leaves as they were.

#include <array>
#include <optional>

namespace ravlox {

class MainWindow;

// The items of the main menu whose state the commands change, in menu order.
enum class MenuItem {
  kOpen1,          // File -> Open
  kOptions1,       // File -> Options
  kExit1,          // File -> Exit
  kNewRun1,        // Run -> New Run
  kLoadFromFile1,  // Run -> Start
  kStop,           // Run -> Stop
  kAddDelay1,      // Delay -> Add Delay
  kRemoveDelay1,   // Delay -> Remove Delay
  kReduceDelay1,   // Delay -> Reduce Delay
};

inline constexpr std::array kMenuItems = {
    MenuItem::kOpen1,     MenuItem::kOptions1,      MenuItem::kExit1,
    MenuItem::kNewRun1,   MenuItem::kLoadFromFile1, MenuItem::kStop,
    MenuItem::kAddDelay1, MenuItem::kRemoveDelay1,  MenuItem::kReduceDelay1};

enum class MenuState {
  kStartUp,                 // the program has started: nothing to run yet
  kPopulationMade,          // New Run made a population: Start
  kPopulationOpened,        // Open prepared a population: Start
  kGenotypeFilesRecreated,  // Open made the genotype files again: Start and Stop
  kRunning,                 // Start: only Stop, Exit and the delays are usable
  kRunEnded,                // a run ended (stopped, done or failed): all but Stop
  // The desktop window's own, over what the commands left, while they last:
  kCommandRunning,  // a long command runs: no second one may work on its files
  kReplaying,       // a replay runs: Stop ends it
};

// Whether `state` enables (true) or disables (false) `item`; nothing when it leaves the item
// as it was. kStartUp gives every item.
std::optional<bool> MenuItemEnabled(MenuState state, MenuItem item);

// Sets the window's items as `state` says, leaving the others.
void EnterMenuState(MainWindow& window, MenuState state);

}  // namespace ravlox
