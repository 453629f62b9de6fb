#pragma once
// Brain of Animat: the grown network of an animat of the open population, for a picture.

#include <memory>
#include <optional>
#include <string>

namespace ravlox {

class MainWindow;
struct NeuronNet;

struct GrownBrain {
  std::unique_ptr<NeuronNet> net;
  int animat = 0;
  int generation = 0;
};

// Asks for an animat of the last evaluated generation of the population in
// `population_file` (the best by default) or, before any, of its generation `generation`,
// and grows its brain as the evaluation did; errors are shown in a message box, and they
// and a cancelled question give nothing.
std::optional<GrownBrain> BrainOfAnimatCommand(MainWindow& window,
                                               const std::string& population_file, int generation);

}  // namespace ravlox
