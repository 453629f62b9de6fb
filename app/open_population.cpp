// Open: resume a population kept on disk.

#include <exception>
#include <stdexcept>

#include "app/commands.h"
#include "app/genotype_extraction.h"
#include "app/main_window.h"
#include "app/menu_state.h"
#include "app/population_lock.h"
#include "app/population_sections.h"
#include "app/rotation.h"
#include "app/run_context.h"
#include "genetics/genotype_match.h"
#include "genetics/population_values.h"
#include "platform/files.h"
#include "platform/mapped_file.h"
#include "settings/genetic_alphabet.h"
#include "settings/ini_file.h"
#include "settings/world_options.h"

namespace ravlox {

namespace {

constexpr int kOpenMatchWorkers = 4;

// False when the dialog was cancelled; every refusal raises.
bool Open(RunContext& context, MainWindow& window) {
  context.RunControl.StopRequested = true;
  auto chosen = window.OpenDialog("Choose neural population file",
                                  "Neural population files (*.npf)|*.npf", "");
  if (!chosen) return false;
  // a folder would otherwise pass for a population until its first read
  if (FolderExists(*chosen)) throw FileError(*chosen, "is a folder, not a population file");
  // nothing is touched before the lock: another process may be writing these files
  RefuseLinkedFolder(TempFolderOf(*chosen));
  std::string name;
  FileLock lock = LockNamedPopulation(*chosen, LockMode::kExclusive, name);
  PopulationValuesRecord& population = context.Population;
  population.PopulationFile = *chosen;
  population.PopulationFolder = FolderOf(*chosen);
  CompleteInterruptedRotation(population.PopulationFile);
  population.PopulationWorkCopy = TempFolder(population) + FileNameOf(population.PopulationFile);
  // never through the old work copy, which may be a second name of the population file
  LinkOrCopyFile(population.PopulationFile, population.PopulationWorkCopy);
  const IniFile main = IniFile::LoadSection(population.PopulationFile, "Main");
  population.PopulationName = name;
  std::string& alphabet = context.Settings.WorldOptions.GeneticAlphabetType;
  alphabet = main.ReadText("Main", "GeneticAlphabetType", "NotFound");
  if (!ParseGeneticAlphabet(alphabet))
    throw std::runtime_error("Error in npf file, bad or missing key value GeneticAlphabetType");
  const int generation = main.ReadInt("Main", "PopulationGeneration", 1);
  if (auto problem = UncountableGeneration(population.PopulationFile, generation))
    throw std::runtime_error(*problem);
  // a cut or garbled file would give genotype files from the wrong text; Start refuses it
  const MappedFile population_file(population.PopulationFile, MappedFile::Pages::kWhenTouched);
  CheckSections(population_file.Text(), population.PopulationFile);
  population.CurrentGeneration = generation;
  window.Memo2Append("Read file " + population.PopulationFile + " with population name " +
                     population.PopulationName + " and generation " +
                     std::to_string(population.CurrentGeneration));
  // a genotype file that differs from its section (half-written, or left by another
  // population) counts as missing
  // on a few workers: each costs about 1 MB beside the whole population file in memory
  const bool all_found =
      GenotypeFilesMatchPopulation(population, population_file.Text(), kOpenMatchWorkers);
  window.Memo2Append(all_found ? "Temp gnn animat files found."
                               : "No temp gnn animat files found.");
  window.Memo2Append("Click menu item Run -> Start to start your run.");
  if (!all_found) {
    ExtractAllGenotypes(population, window);
    EnterMenuState(window, MenuState::kGenotypeFilesRecreated);
    window.Memo2Append(
        "Done creating temp gnn animat files.  Click menu item Run -> Start to start your run.");
  }
  EnterMenuState(window, MenuState::kPopulationOpened);
  context.OpenPopulationLock = std::move(lock);
  context.StartRefusal.reset();
  return true;
}

}  // namespace

bool OpenCommand(RunContext& context, MainWindow& window) {
  try {
    return Open(context, window);
  } catch (const std::exception& e) {
    window.ShowError(e.what());
    // whatever the population values hold now, they no longer name a population to run
    context.StartRefusal = e.what();
    context.OpenPopulationLock.Release();
    return false;
  }
}

}  // namespace ravlox
