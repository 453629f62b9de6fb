// New Run: a new population from nothing.

#include <exception>
#include <optional>

#include "app/commands.h"
#include "app/generation_report.h"
#include "app/genotype_extraction.h"
#include "app/main_window.h"
#include "app/population_name.h"
#include "app/rotation.h"
#include "app/run_control.h"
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
#include "world/world_view.h"

namespace ravlox {

namespace {

constexpr const char* kPopulationFilter = "Neural population files (*.npf)|*.npf";

bool NewRun(MainWindow& window) {
  DrawingSurface& surface = window.Surface();
  LayoutWorldView(surface);
  StopRequested = true;
  surface.DrawText(surface.ClientWidth() / 20, surface.ClientHeight() / 2, kVersionCaption);
  const std::string name =
      window.InputBox("Population name entry box", "Enter a name for your new population", "");
  Population.PopulationName = name;
  if (name.empty()) return false;
  if (auto problem = PopulationNameProblem(name)) {
    window.ShowError("The population name \"" + name + "\" cannot be used: " + *problem + ".");
    return false;
  }
  auto chosen =
      window.OpenDialog("Choose location for new neural population file", kPopulationFilter, name);
  if (!chosen) return false;
  Population.PopulationFile = ChangeExtension(*chosen, ".npf");
  Population.PopulationFolder = FolderOf(Population.PopulationFile);
  RefuseLinkedFolder(TempFolder());
  if (!FolderExists(TempFolder())) {
    try {
      CreateFolder(TempFolder());
    } catch (const FileError&) {
      // not reported here: the first file written into it names the problem
    }
  }
  ClearRotationLeftovers(Population.PopulationFile, name);
  TextWriter(Population.PopulationFile).Close();
  Population.PopulationWorkCopy = TempFolder() + FileNameOf(Population.PopulationFile);
  CopyFile(Population.PopulationFile, Population.PopulationWorkCopy);
  Population.StatisticsFile = StatisticsFileOf(Population.PopulationFolder, name);
  {
    TextWriter statistics(Population.StatisticsFile);
    statistics.WriteLine(kLongStatisticsHeader);
    window.Memo2Append("Created New Data File: " + FileNameOf(Population.StatisticsFile));
    statistics.Close();
  }
  Population.CurrentGeneration = 0;

  const std::optional<GeneticAlphabet> alphabet =
      ParseGeneticAlphabet(WorldOptions.GeneticAlphabetType);
  const std::string& connectivity = WorldOptions.InitialPopulationNetworkConnectivity;
  Random& random = ProcessRandom();
  if (alphabet == GeneticAlphabet::kMatrix && connectivity == "AllRandom") {
    CreateAllRandomMatrixPopulation(window, random);
  } else if (alphabet == GeneticAlphabet::kMatrix && connectivity == "MatrixLSG") {
    CreateMatrixLsgPopulation(window, random);
  } else if (alphabet == GeneticAlphabet::kLsys) {
    CreateLsysPopulation(window, random);
  } else {
    CreateMatrixPopulation(window, random);
  }
  window.Memo2Append("Done creating new random population.");
  ExtractAllGenotypes(window);
  window.Memo2Append(
      "Done creating temp gnn animat files.  Click menu item Run -> Start to start your run.");
  window.SetMenuEnabled(MenuItem::kLoadFromFile1, true);
  return true;
}

}  // namespace

void ExtractAllGenotypes(MainWindow& window) {
  TextReader population(Population.PopulationFile);
  for (int n = 1; n <= kAnimats; ++n) {
    window.Memo2Append("Creating temp gnn animat " + std::to_string(n) + "...");
    window.ProcessPendingEvents();
    ExtractAnimatGenotype(population, ExtractionWorkFile(), n);
    window.ProcessPendingEvents();
    TextReader extracted(ExtractionWorkFile());
    TextWriter genotype(GenotypeFile(n), TextWriter::Mode::kReplace);
    extracted.CopyRemainingLines(genotype);
    genotype.Close();
  }
}

bool NewRunCommand(MainWindow& window) {
  try {
    return NewRun(window);
  } catch (const std::exception& e) {
    window.ShowError(e.what());
    return false;
  }
}

}  // namespace ravlox
