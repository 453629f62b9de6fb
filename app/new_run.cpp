// New Run: a new population from nothing.

#include <exception>
#include <optional>

#include "app/commands.h"
#include "app/generation_report.h"
#include "app/genotype_extraction.h"
#include "app/main_window.h"
#include "app/menu_state.h"
#include "app/population_lock.h"
#include "app/population_name.h"
#include "app/rotation.h"
#include "app/run_context.h"
#include "app/version.h"
#include "brain/animat_record.h"
#include "genetics/genotype_files.h"
#include "genetics/initial_population.h"
#include "genetics/population_values.h"
#include "platform/files.h"
#include "platform/random.h"
#include "platform/text_reader.h"
#include "platform/text_writer.h"
#include "settings/genetic_alphabet.h"
#include "settings/world_options.h"
#include "view/world_view.h"

namespace ravlox {

namespace {

constexpr const char* kPopulationFilter = "Neural population files (*.npf)|*.npf";

// The population file of generation 0 by the creator of the alphabet and connectivity.
void CreateInitialPopulation(const SettingsRecord& settings,
                             const PopulationValuesRecord& population, MainWindow& window,
                             Random& random) {
  const WorldOptionsRecord& options = settings.WorldOptions;
  const std::optional<GeneticAlphabet> alphabet = ParseGeneticAlphabet(options.GeneticAlphabetType);
  const std::string& connectivity = options.InitialPopulationNetworkConnectivity;
  if (alphabet == GeneticAlphabet::kMatrix && connectivity == "AllRandom") {
    CreateAllRandomMatrixPopulation(options, population, window, random);
  } else if (alphabet == GeneticAlphabet::kMatrix && connectivity == "MatrixLSG") {
    CreateMatrixLsgPopulation(options, population, window, random);
  } else if (alphabet == GeneticAlphabet::kLsys) {
    CreateLsysPopulation(options, population, window, random);
  } else {
    CreateMatrixPopulation(options, settings.RunParameters, population, window, random);
  }
}

// False when the command ended before it began to replace the population values.
bool NewRun(RunContext& context, MainWindow& window, bool& replacing) {
  DrawingSurface& surface = window.Surface();
  LayoutWorldView(surface, window.View());
  context.RunControl.StopRequested = true;
  surface.DrawText(surface.ClientWidth() / 20, surface.ClientHeight() / 2, kVersionCaption);
  const std::string name =
      window.InputBox("Population name entry box", "Enter a name for your new population", "");
  if (name.empty()) return false;
  if (auto problem = PopulationNameProblem(name)) {
    window.ShowError("The population name \"" + name + "\" cannot be used: " + *problem + ".");
    return false;
  }
  auto chosen =
      window.OpenDialog("Choose location for new neural population file", kPopulationFilter, name);
  if (!chosen) return false;
  // the new values are made and checked first: a refusal leaves the open population as it is
  PopulationValuesRecord made;
  made.PopulationName = name;
  made.PopulationFile = ChangeExtension(*chosen, ".npf");
  made.PopulationFolder = FolderOf(made.PopulationFile);
  const std::string temp_folder = TempFolderOf(made.PopulationFile);
  made.PopulationWorkCopy = temp_folder + FileNameOf(made.PopulationFile);
  made.StatisticsFile = StatisticsFileOf(made.PopulationFolder, name);
  made.CurrentGeneration = 0;
  RefuseLinkedFolder(temp_folder);
  if (!FolderExists(temp_folder)) {
    try {
      CreateFolder(temp_folder);
    } catch (const FileError&) {
      // not reported here: the lock file made in it names the problem
    }
  }
  // the replaced population first: a refusal then makes no lock file
  const FileLock replaced = LockReplacedPopulation(made.PopulationFile, name);
  FileLock lock = LockPopulation(made.PopulationFile, name, LockMode::kExclusive);
  replacing = true;
  context.Population = made;
  context.OpenPopulationLock = std::move(lock);
  ClearRotationLeftovers(context.Population.PopulationFile, name);
  // a new file renamed into place: an old one of that name may also be the old run's work
  // copy, and a reader never finds the name missing
  TextWriter(context.Population.PopulationFile, TextWriter::Mode::kReplace).Close();
  CopyFile(context.Population.PopulationFile, context.Population.PopulationWorkCopy);
  {
    TextWriter statistics(context.Population.StatisticsFile);
    statistics.WriteLine(kLongStatisticsHeader);
    window.Memo2Append("Created New Data File: " + FileNameOf(context.Population.StatisticsFile));
    statistics.Close();
  }

  CreateInitialPopulation(context.Settings, context.Population, window,
                          context.RunRandom.Generator);
  window.Memo2Append("Done creating new random population.");
  ExtractAllGenotypes(context.Population, window);
  window.Memo2Append(
      "Done creating temp gnn animat files.  Click menu item Run -> Start to start your run.");
  EnterMenuState(window, MenuState::kPopulationMade);
  return true;
}

}  // namespace

void ExtractAllGenotypes(const PopulationValuesRecord& population, MainWindow& window) {
  TextReader population_file(population.PopulationFile);
  for (int n = 1; n <= kAnimats; ++n) {
    window.Memo2Append("Creating temp gnn animat " + std::to_string(n) + "...");
    window.ProcessPendingEvents();
    ExtractAnimatGenotype(population_file, ExtractionWorkFile(population), n);
    window.ProcessPendingEvents();
    TextReader extracted(ExtractionWorkFile(population));
    TextWriter genotype(GenotypeFile(population, n), TextWriter::Mode::kReplace);
    extracted.CopyRemainingLines(genotype);
    genotype.Close();
  }
}

bool NewRunCommand(RunContext& context, MainWindow& window) {
  bool replacing = false;
  try {
    if (!NewRun(context, window, replacing)) return false;
    context.StartRefusal.reset();
    return true;
  } catch (const std::exception& e) {
    window.ShowError(e.what());
    // a population made half-way is not one to run
    if (replacing) {
      context.StartRefusal = e.what();
      context.OpenPopulationLock.Release();
    }
    return false;
  }
}

}  // namespace ravlox
