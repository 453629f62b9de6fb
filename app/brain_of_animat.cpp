#include "app/brain_of_animat.h"

#include <exception>

#include "app/animat_brain.h"
#include "app/animat_choice.h"
#include "app/main_window.h"
#include "app/replay.h"
#include "brain/neuron_net.h"
#include "platform/files.h"

namespace ravlox {

std::optional<GrownBrain> BrainOfAnimatCommand(MainWindow& window,
                                               const std::string& population_file, int generation) {
  // the animat a replay offers, as evaluated; before any evaluation, the population's own
  AnimatChoice offered{population_file, generation, 1};
  bool evaluated = false;
  try {
    if (FileExists(ReplayRecordFile(population_file))) {
      offered = EvaluatedBest(OpenReplay(population_file));
      evaluated = true;
    }
  } catch (const std::exception& e) {
    window.ShowError(e.what());
    return std::nullopt;
  }
  const auto choice = AskForAnimat(window, "Brain of Animat", "whose brain to show", offered);
  if (!choice) return std::nullopt;
  GrownBrain grown{nullptr, choice->animat, choice->generation};
  try {
    // the evaluated population file lies in the temp folder, which the source knows
    grown.net = evaluated ? GrowEvaluatedBrain(OpenReplay(population_file), choice->animat)
                          : GrowAnimatBrain(choice->population_file, choice->animat);
  } catch (const std::exception& e) {
    window.ShowError(e.what());
    return std::nullopt;
  }
  return grown;
}

}  // namespace ravlox
