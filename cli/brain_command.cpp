// ravlox-cli brain FILE.npf --animat N [--format text|dot]: grows one animat's brain as the
// generation evaluation would and prints the network.

#include <cstdio>
#include <optional>
#include <string>

#include "app/animat_brain.h"
#include "brain/network_dot.h"
#include "brain/neuron_net.h"
#include "cli/command_line.h"
#include "cli/registry.h"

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

struct {
  std::optional<std::string> file;
  std::optional<long> animat;
  std::optional<std::string> format;
} values;

void Declare(CLI::App& command) {
  AddText(command, "FILE.npf", values.file, "", "the population file");
  AddWholeNumber(command, "--animat", values.animat, 1, 240, "the animat to grow (required)");
  AddText(command, "--format", values.format, "text|dot",
          "text: one line per neuron, then its incoming connections; dot: a Graphviz digraph "
          "(default: text)");
}

int Run(RunContext&, const CommonOptions&) {
  const std::string format = values.format.value_or("text");
  if (!values.file) throw UsageError("no population file given");
  if (!values.animat) throw UsageError("--animat N is required");
  if (format != "text" && format != "dot") {
    throw UsageError("--format must be text or dot, got \"" + format + "\"");
  }

  // every section before it is developed too, so the reading position is the evaluation's
  const auto net = GrowAnimatBrain(*values.file, static_cast<int>(*values.animat));
  const std::string text = format == "dot" ? BrainDot(*net) : BrainText(*net);
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}

const CommandRegistration registration(
    {"brain", "FILE.npf --animat N [--format text|dot]",
     "grow an animat's brain as the evaluation would and print its network", Declare, Run});

}  // namespace
}  // namespace ravlox::cli
