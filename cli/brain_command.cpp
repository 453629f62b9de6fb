// ravlox-cli brain FILE.npf --animat N|best [--format text|dot | --out OUT.png|.svg
// [--strongest K]]: grows one animat's brain of the last evaluated generation (before any,
// of the current one) as the generation evaluation would and prints the network, or draws
// the desktop's picture of it through ravlox-render.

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
#include "cli/command.h"
#include "cli/renderer.h"
#include "cli/support/command_line.h"
#include "platform/files.h"
#include "settings/ini_file.h"

namespace ravlox::cli {
namespace {

// Fixed notation with six decimals, so 0.05 prints as 0.050000. Even the largest float needs only
// 39 digits before the point, 48 characters with sign, decimals and terminator.
std::string Weight(float weight) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6f", static_cast<double>(weight));
  return text;
}

// "neuron K ROLE LINKCOUNT", then "  SOURCE KIND WEIGHT" for each incoming connection.
std::string BrainText(const NeuronNet& net) {
  std::string text;
  // Runs through 257 so that the bias neuron is listed too; a neuron without links gives just its
  // header line.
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

// Declare binds the options to values_, the parse fills them, and Run checks their combinations
// before it reads any file. DrawBrain relies on those checks.
class BrainCommand final : public Command {
 public:
  using Command::Command;
  void Declare(CLI::App& command) override;
  int Run(RunContext& context, const CommonOptions& common) override;

 private:
  int DrawBrain(int animat, const CommonOptions& common) const;
  // Optional values keep "not given" apart from a given default, which the checks on --format and
  // --strongest in Run need.
  struct {
    std::optional<std::string> file;
    std::optional<std::string> animat;
    std::optional<std::string> format;
    std::optional<std::string> out;
    std::optional<long> strongest;
  } values_;
};

// Nothing is enforced as required here; a missing file or --animat is reported by Run with its own
// message.
void BrainCommand::Declare(CLI::App& command) {
  AddText(command, "FILE.npf", values_.file, "", "the population file");
  AddText(command, "--animat", values_.animat, "N|best",
          "the animat to grow, 1..240, or the best (highest food, the lower number on a tie) of "
          "the last evaluated generation (required)");
  AddText(command, "--format", values_.format, "text|dot",
          "text: one line per neuron, then its incoming connections; dot: a Graphviz digraph "
          "(default: text)");
  AddText(command, "--out", values_.out, "OUT.png|.svg",
          "draw the Brain of Animat window's picture into this file instead (with "
          "ravlox-render)");
  AddWholeNumber(command, "--strongest", values_.strongest, 0, 100000,
                 "with --out: how many of the strongest connections to draw (default: " +
                     std::to_string(kBrainPictureEdges) + ")");
}

// The picture of the animat chosen, drawn by ravlox-render from the same generation.
int BrainCommand::DrawBrain(int animat, const CommonOptions& common) const {
  // Dereferences file and out unchecked, so Run must have found both set. The animat goes over as
  // a number even when "best" was asked for, so the picture shows the one named on stderr. The
  // renderer's result becomes the exit code.
  return RunRenderer("brain",
                     {*values_.file, std::to_string(animat), *values_.out,
                      std::to_string(values_.strongest.value_or(kBrainPictureEdges))},
                     common);
}

// Checks the options, settles which animat is meant, then either hands over to the renderer or
// grows the net and prints it. Only the network goes to stdout; the line naming the animat goes to
// stderr, so redirected output stays parseable.
int BrainCommand::Run(RunContext&, const CommonOptions& common) {
  const std::string format = values_.format.value_or("text");
  if (!values_.file) throw UsageError("no population file given");
  if (!values_.animat) throw UsageError("--animat N is required");
  if (values_.out) {
    // Tests the option itself, not the defaulted format, so even an explicit "--format text" is
    // refused together with --out.
    if (values_.format) throw UsageError("give --format or --out, not both");
    const std::string& out = *values_.out;
    const std::size_t dot = out.rfind('.');
    // Taken from the last dot and compared case-sensitively: "a.b.png" gives ".png", while ".PNG"
    // or a name without a dot is refused.
    const std::string extension = dot == std::string::npos ? "" : out.substr(dot);
    if (extension != ".png" && extension != ".svg")
      throw UsageError("the picture \"" + out + "\" must end in .png or .svg");
  } else if (values_.strongest) {
    throw UsageError("--strongest goes with --out");
  }
  if (format != "text" && format != "dot") {
    throw UsageError("--format must be text or dot, got \"" + format + "\"");
  }
  const bool best = *values_.animat == "best";
  // 0 stands in until the replay record tells which animat is best; it is not a valid animat
  // number.
  const int wanted = best ? 0 : ParseAnimatOption(*values_.animat, "--animat");
  std::unique_ptr<NeuronNet> net;
  // every section before it is developed too, so the reading position is the evaluation's
  if (FileExists(ReplayRecordFile(*values_.file))) {
    const ReplaySource source = OpenReplay(*values_.file);
    const int animat = best ? BestReplayAnimat(source.record) : wanted;
    std::fprintf(stderr, "%s\n",
                 ShownAnimatLine(source.record.generation, animat, best,
                                 source.record.food[static_cast<std::size_t>(animat)])
                     .c_str());
    // Leaves before the net is grown, because DrawBrain passes on only the file and the number.
    if (values_.out) return DrawBrain(animat, common);
    net = GrowEvaluatedBrain(source, animat);
  } else {
    // no generation evaluated yet: the current one, whose animats have no scores
    if (best) OpenReplay(*values_.file);  // says why there is no best
    // With --out the net stays null, which is fine because that path returns before the net is
    // read.
    if (!values_.out) net = GrowAnimatBrain(*values_.file, wanted);
    const int generation =
        IniFile::LoadSection(*values_.file, "Main").ReadInt("Main", "PopulationGeneration", 1);
    // nullopt in place of a food count, as these animats have not lived yet.
    std::fprintf(stderr, "%s\n", ShownAnimatLine(generation, wanted, false, std::nullopt).c_str());
    if (values_.out) return DrawBrain(wanted, common);
  }
  // Reached only without --out, so one of the two branches has filled net.
  const std::string text = format == "dot" ? BrainDot(*net) : BrainText(*net);
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}

}  // namespace

// Names no common options, so common_options stays 0 and the command takes none of them.
std::unique_ptr<Command> MakeBrainCommand() {
  return std::make_unique<BrainCommand>(CommandInfo{
      "brain", "FILE.npf --animat N|best [--format text|dot | --out OUT.png|.svg [--strongest K]]",
      "grow an animat's brain of the last evaluated generation as the evaluation did and print "
      "its network or draw it"});
}

}  // namespace ravlox::cli
