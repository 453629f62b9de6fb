/*
 * Runs one replay from the question to the closing message. The source is opened, an animat
 * chosen, and its life played through an observer that feeds both the display and the world view.
 * The observer also notes the latest scores, which are compared with the evaluated ones at the
 * end. Once BeginReplay has returned, a finished life, a stop and an error in the replay all lead
 * to EndReplay.
 */
#include "app/replay_animat.h"

#include <exception>

#include "app/life_view.h"
#include "app/main_window.h"
#include "app/replay.h"
#include "view/world_view.h"

namespace ravlox {

namespace {

// How the life ended, against the evaluated scores.
std::string Outcome(bool lived, int food, int bumps, const ReplayDisplay::Begin& begin) {
  // A stopped life has only part of its scores, so they are not compared.
  if (!lived) return "Replay stopped.";
  if (food == begin.evaluated_food && bumps == begin.evaluated_bumps)
    return "The life ended as in the evaluation.";
  return "The life ended with food " + std::to_string(food) + " and bumps " +
         std::to_string(bumps) + ", not as in the evaluation.";
}

}  // namespace

void ReplayAnimatCommand(MainWindow& window, ReplayDisplay& display,
                         const std::string& population_file) {
  // Declared outside the try block so that the source, and the shared lock in it, lasts through
  // the question and the whole replay.
  ReplaySource source;
  try {
    source = OpenReplay(population_file);
  } catch (const std::exception& e) {
    window.ShowError(e.what());
    return;
  }
  const auto choice = AskForAnimat(window, "Replay Animat", "to replay", EvaluatedBest(source));
  if (!choice) return;
  const auto index = static_cast<std::size_t>(choice->animat);
  const ReplayDisplay::Begin begin{population_file, *choice, source.record.food[index],
                                   source.record.bumps[index]};
  display.BeginReplay(begin);

  // a stop is asked for in the pending messages, so it is looked at after each step
  const auto not_yet = [] { return false; };
  const auto delay = [&display] { return display.ReplayDelay(); };
  DrawingSurface& surface = window.Surface();
  WorldViewRecord& view = window.View();
  int food = 0, bumps = 0;
  bool lived = false;
  std::optional<std::string> error;
  try {
    lived =
        ReplayLives(source, window, choice->animat, choice->animat, [&](const ReplayStep& moment) {
          // Copied at each moment because the animat's record belongs to ReplayLives and is gone
          // when that returns.
          food = moment.state.FoodEaten;
          bumps = moment.state.Bumps;
          display.ShowMoment(moment);
          // The start moment draws the whole scene; later moments go to ShowLifeStep with the old
          // and new cell.
          if (moment.step == 0) {
            DrawBarriers(surface, view, moment.grid);
            DrawFood(surface, view, moment.grid);
            if (!window.IsMinimised())
              DrawAnimat(surface, view, moment.state.X, moment.state.Y, moment.state.Heading);
            PaceLifeStep(window, delay);
          } else {
            ShowLifeStep(window, moment.state, moment.old_x, moment.old_y, not_yet, delay);
          }
          // False here makes ReplayLives return false, which Outcome reports as a stop.
          return !display.ReplayStopRequested();
        });
  } catch (const std::exception& e) {
    error = e.what();
  }
  // The display is told first, so its replay has ended before the message box opens.
  display.EndReplay(error ? std::nullopt
                          : std::optional<std::string>(Outcome(lived, food, bumps, begin)));
  if (error) window.ShowError(*error);
}

}  // namespace ravlox
