// ravlox-cli brain FILE.npf --animat N|best [--format text|dot]: grows one animat's brain of
// the last evaluated generation (before any, of the current one) as the generation
// evaluation would and prints the network.

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/animat_brain.h"
#include "app/animat_choice.h"
#include "app/replay.h"
#include "app/replay_record.h"
#include "brain/network_dot.h"
#include "brain/neuron_net.h"
#include "cli/command_line.h"
#include "cli/registry.h"
#include "platform/files.h"
#include "settings/ini_file.h"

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
  std::optional<std::string> animat;
  std::optional<std::string> format;
} values;

void Declare(CLI::App& command) {
  AddText(command, "FILE.npf", values.file, "", "the population file");
  AddText(command, "--animat", values.animat, "N|best",
          "the animat to grow, 1..240, or the best (highest food, the lower number on a tie) of "
          "the last evaluated generation (required)");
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

  const bool best = *values.animat == "best";
  const int wanted = best ? 0 : ParseAnimatOption(*values.animat, "--animat");
  std::unique_ptr<NeuronNet> net;
  // every section before it is developed too, so the reading position is the evaluation's
  if (FileExists(ReplayRecordFile(*values.file))) {
    const ReplaySource source = OpenReplay(*values.file);
    const int animat = best ? BestReplayAnimat(source.record) : wanted;
    std::fprintf(stderr, "%s\n",
                 ShownAnimatLine(source.record.generation, animat, best,
                                 source.record.food[static_cast<std::size_t>(animat)])
                     .c_str());
    net = GrowEvaluatedBrain(source, animat, LsysWorkFiles::kWrite);
  } else {
    // no generation evaluated yet: the current one, whose animats have no scores
    if (best) OpenReplay(*values.file);  // says why there is no best
    net = GrowAnimatBrain(*values.file, wanted, LsysWorkFiles::kWrite);
    const int generation =
        IniFile::LoadSection(*values.file, "Main").ReadInt("Main", "PopulationGeneration", 1);
    std::fprintf(stderr, "%s\n", ShownAnimatLine(generation, wanted, false, std::nullopt).c_str());
  }
  const std::string text = format == "dot" ? BrainDot(*net) : BrainText(*net);
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}

const CommandRegistration registration(
    {"brain", "FILE.npf --animat N|best [--format text|dot]",
     "grow an animat's brain of the last evaluated generation as the evaluation did and print "
     "its network",
     Declare, Run});

}  // namespace
}  // namespace ravlox::cli
