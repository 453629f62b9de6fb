#include "app/animat_brain.h"

#include <stdexcept>

#include "brain/lsys_development.h"
#include "brain/matrix_development.h"
#include "brain/neuron_net.h"
#include "platform/files.h"
#include "platform/text_reader.h"

namespace ravlox {

IniFile ReadPopulationMain(const std::string& path) {
  TextReader reader(path);
  std::string text, line;
  while (reader.ReadLine(line) && line.find("[Herbivore ") == std::string::npos) {
    text += line;
    text += '\n';
  }
  return IniFile::FromText(text);
}

std::unique_ptr<NeuronNet> GrowAnimatBrain(const std::string& population_file, int animat) {
  const std::string alphabet =
      ReadPopulationMain(population_file).ReadText("Main", "GeneticAlphabetType", "NotFound");
  if (alphabet != "Matrix" && alphabet != "Lsys") {
    throw FileError(population_file, "bad or missing key value GeneticAlphabetType");
  }
  auto net = AllocateNeuronNet();
  TextReader population(population_file);
  const std::string temp_folder = FolderOf(population_file) + "_temp/";
  for (int i = 1; i <= animat; ++i) {
    if (alphabet == "Matrix") {
      DevelopMatrixBrain(*net, population, i);
    } else {
      DevelopLsysBrain(*net, population, i, temp_folder, LsysWorkFiles::kSkip);
    }
  }
  return net;
}

}  // namespace ravlox
