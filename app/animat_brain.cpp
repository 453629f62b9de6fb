/*
 * Turns an animat's section of a population file into a network, by the matrix or the Lsys
 * development as the alphabet says. Both Grow functions end in GrowLocked, which maps the file,
 * checks its sections and develops them into one net. They differ in where the lock and the
 * alphabet come from: GrowAnimatBrain takes the lock and reads the alphabet from the file's
 * settings, while GrowEvaluatedBrain relies on its ReplaySource for both.
 */
#include "app/animat_brain.h"

#include <optional>
#include <stdexcept>

#include "app/population_lock.h"
#include "app/population_sections.h"
#include "app/replay.h"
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

namespace {

// Sections 1..animat of `file` developed in order, with the population already locked.
std::unique_ptr<NeuronNet> GrowLocked(const std::string& file_name, int animat,
                                      GeneticAlphabet alphabet, const std::string& temp_folder) {
  auto net = AllocateNeuronNet();
  // the sections it reads are checked as a run checks them all
  const MappedFile file(file_name);
  CheckSections(file.Text(), file_name, animat);
  TextReader population(file.Text(), file_name);
  // One reader and one net serve the whole loop, because each development reads on from where the
  // last one stopped: for animat 3, sections 1 and 2 are developed first.
  for (int i = 1; i <= animat; ++i) {
    DevelopAnimatBrain(*net, population, i, alphabet, temp_folder, LsysWorkFiles::kSkip);
  }
  return net;
}

}  // namespace

std::unique_ptr<NeuronNet> GrowAnimatBrain(const std::string& population_file, int animat) {
  std::string name;
  // Held until the function returns, so the alphabet and the sections are read under the same
  // lock.
  const FileLock lock = LockNamedPopulation(population_file, LockMode::kShared, name);
  const std::optional<GeneticAlphabet> alphabet =
      ParseGeneticAlphabet(IniFile::LoadSection(population_file, "Main")
                               .ReadText("Main", "GeneticAlphabetType", "NotFound"));
  if (!alphabet) {
    throw std::runtime_error("Error in npf file, bad or missing key value GeneticAlphabetType");
  }
  return GrowLocked(population_file, animat, *alphabet, TempFolderOf(population_file));
}

std::unique_ptr<NeuronNet> GrowEvaluatedBrain(const ReplaySource& source, int animat) {
  // the evaluated population lies in the temp folder itself
  return GrowLocked(source.previous_file, animat, source.alphabet, FolderOf(source.previous_file));
}

}  // namespace ravlox
