#pragma once
// Replay Animat: an animat of the last evaluated generation lives again in the world view,
// step by step, while a panel beside it shows the moment.

#include <optional>
#include <string>

#include "app/animat_choice.h"

namespace ravlox {

class MainWindow;
struct ReplayStep;

// What a replay is shown on besides the world view: the desktop's replay panel.
class ReplayDisplay {
 public:
  struct Begin {
    std::string population_file;  // as given to the command
    AnimatChoice animat;          // the animat chosen, of the evaluated population
    int evaluated_food = 0;       // its scores in the evaluation
    int evaluated_bumps = 0;
  };

  virtual ~ReplayDisplay() = default;
  // Before the life's first moment.
  virtual void BeginReplay(const Begin& begin) = 0;
  // Every moment, the start cell first.
  virtual void ShowMoment(const ReplayStep& moment) = 0;
  // Milliseconds to wait after every step.
  virtual int ReplayDelay() = 0;
  // Asked after every step; true ends the replay.
  virtual bool ReplayStopRequested() = 0;
  // After the life: how it ended, or nothing when an error ended it (shown next, in a
  // message box).
  virtual void EndReplay(const std::optional<std::string>& outcome) = 0;
};

// Asks for an animat of the last evaluated generation of the population (the best by
// default) and replays it; errors and refusals are shown in a message box, and a cancelled
// question starts nothing.
void ReplayAnimatCommand(MainWindow& window, ReplayDisplay& display,
                         const std::string& population_file);

}  // namespace ravlox
