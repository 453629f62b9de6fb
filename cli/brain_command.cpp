// ravlox-cli brain FILE.npf --animat N [--format text|dot]: grows one animat's brain as the
// generation evaluation would and prints the network.

#include <cstdio>
#include <stdexcept>
#include <string>

#include "brain/lsys_development.h"
#include "brain/matrix_development.h"
#include "brain/network_dot.h"
#include "brain/neuron_net.h"
#include "cli/command_line.h"
#include "platform/files.h"
#include "platform/text_reader.h"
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

  TextReader population(*file);
  const std::string alphabet =
      IniFile::LoadSection(*file, "Main").ReadText("Main", "GeneticAlphabetType", "NotFound");
  if (alphabet != "Matrix" && alphabet != "Lsys") {
    throw std::runtime_error("Error in npf file, bad or missing key value GeneticAlphabetType");
  }
  auto net = AllocateNeuronNet();
  const std::string temp_folder = FolderOf(*file) + "_temp/";
  if (alphabet == "Lsys" && !FolderExists(temp_folder)) CreateFolders(temp_folder);
  // every section before it is developed too, so the reading position is the evaluation's
  for (int i = 1; i <= *animat; ++i) {
    if (alphabet == "Matrix") {
      DevelopMatrixBrain(*net, population, i);
    } else {
      DevelopLsysBrain(*net, population, i, temp_folder,
                       i == *animat ? LsysWorkFiles::kWrite : LsysWorkFiles::kSkip);
    }
  }
  const std::string text = format == "dot" ? BrainDot(*net) : BrainText(*net);
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}

const CommandRegistration registration("brain", "FILE.npf --animat N [--format text|dot]",
                                       BrainCommand);

}  // namespace
}  // namespace ravlox::cli
