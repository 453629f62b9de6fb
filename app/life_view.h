#pragma once
// A life as the world view shows it, the same in the evaluation and in a replay.

#include "app/main_window.h"
#include "app/run_control.h"
#include "brain/animat_record.h"
#include "view/world_view.h"

namespace ravlox {

// The pace of a shown life: pending window messages processed, then `delay()` milliseconds
// waited when above 0. The delay is read after the messages, which may change it.
template <class Delay>
void PaceLifeStep(MainWindow& window, Delay&& delay) {
  window.ProcessPendingEvents();
  if (const int milliseconds = delay(); milliseconds > 0) WaitDelay(window, milliseconds);
}

// One step of a life in the world view: unless the window is minimised, the animat's old
// cell erased and the animat drawn at its new cell; then the pace. `stopped()`, asked after
// the erase, ends the step there with false, the animat undrawn.
template <class Stopped, class Delay>
bool ShowLifeStep(MainWindow& window, const AnimatRecord& animat, int old_x, int old_y,
                  Stopped&& stopped, Delay&& delay) {
  DrawingSurface& surface = window.Surface();
  const WorldViewRecord& view = window.View();
  const bool drawn = !window.IsMinimised();
  if (drawn) EraseCell(surface, view, old_x, old_y);
  if (stopped()) return false;
  if (drawn) DrawAnimat(surface, view, animat.X, animat.Y, animat.Heading);
  PaceLifeStep(window, delay);
  return true;
}

}  // namespace ravlox
