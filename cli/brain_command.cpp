// ravlox-cli brain FILE.npf --animat N [--format text|dot]: grows one animat's brain as the
// generation evaluation would and prints the network.

#include <cstdio>
#include <string>

#include "app/animat_brain.h"
#include "brain/network_dot.h"
#include "brain/neuron_net.h"
#include "cli/command_line.h"

namespace ravlox::cli {
namespace {

std::string Weight(float weight) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6f", static_cast<double>(weight));
  return text;
}

// "neuron K ROLE LINKCOUNT", then "  SOURCE KIND WEIGHT" for each incoming connection.
std::string BrainText(const NeuronNet& net) {
  std::string text;
  for (int k = 1; k <= BiasNeuron; ++k) {
    const Neuron& n = net[k];
    text += "neuron " + std::to_string(k) + " " + n.Role + " " + std::to_string(n.LinkCount) + "\n";
    for (int i = 0; i < n.LinkCount; ++i) {
      const auto slot = static_cast<std::size_t>(i);
      text += "  " + std::to_string(n.Sources[slot]) + " " + n.LinkKinds[slot] + " " +
              Weight(n.Weights[slot]) + "\n";
    }
  }
  return text;
}

int BrainCommand(Arguments& args, const CommonOptions&) {
  const auto animat = args.TakeInt("--animat", 1, 240);
  const std::string format = args.TakeValue("--format").value_or("text");
  const auto file = args.TakePositional();
  args.ExpectNoMore();
  if (!file) throw UsageError("no population file given");
  if (!animat) throw UsageError("--animat N is required");
  if (format != "text" && format != "dot") {
    throw UsageError("--format must be text or dot, got \"" + format + "\"");
  }

  // every section before it is developed too, so the reading position is the evaluation's
  const auto net = GrowAnimatBrain(*file, static_cast<int>(*animat), LsysWorkFiles::kWrite);
  const std::string text = format == "dot" ? BrainDot(*net) : BrainText(*net);
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}

const CommandRegistration registration("brain", "FILE.npf --animat N [--format text|dot]",
                                       BrainCommand);

}  // namespace
}  // namespace ravlox::cli
