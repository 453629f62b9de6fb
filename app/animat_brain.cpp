#include "app/animat_brain.h"

#include <optional>
#include <stdexcept>

#include "app/population_lock.h"
#include "app/population_sections.h"
#include "brain/matrix_development.h"
#include "brain/neuron_net.h"
#include "genetics/population_values.h"
#include "platform/files.h"
#include "platform/mapped_file.h"
#include "platform/text_reader.h"
#include "settings/ini_file.h"

namespace ravlox {

void DevelopAnimatBrain(NeuronNet& net, TextReader& population, int animat,
                        GeneticAlphabet alphabet, const std::string& temp_folder,
                        LsysWorkFiles work_files) {
  if (alphabet == GeneticAlphabet::kLsys) {
    DevelopLsysBrain(net, population, animat, temp_folder, work_files);
  } else {
    DevelopMatrixBrain(net, population, animat);
  }
}

std::unique_ptr<NeuronNet> GrowAnimatBrain(const std::string& population_file, int animat) {
  std::string name;
  const FileLock lock = LockNamedPopulation(population_file, LockMode::kShared, name);
  const std::optional<GeneticAlphabet> alphabet =
      ParseGeneticAlphabet(IniFile::LoadSection(population_file, "Main")
                               .ReadText("Main", "GeneticAlphabetType", "NotFound"));
  if (!alphabet) {
    throw std::runtime_error("Error in npf file, bad or missing key value GeneticAlphabetType");
  }
  const std::string temp_folder = TempFolderOf(population_file);
  auto net = AllocateNeuronNet();
  // the sections it reads are checked as a run checks them all
  const MappedFile file(population_file);
  CheckSections(file.Text(), population_file, animat);
  TextReader population(file.Text(), population_file);
  for (int i = 1; i <= animat; ++i) {
    DevelopAnimatBrain(*net, population, i, *alphabet, temp_folder, LsysWorkFiles::kSkip);
  }
  return net;
}

}  // namespace ravlox
