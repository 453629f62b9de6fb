// New Run: a new population from nothing.

#include <exception>

#include "app/commands.h"
#include "app/generation_report.h"
#include "app/genotype_extraction.h"
#include "app/main_window.h"
#include "app/population_name.h"
#include "app/run_control.h"
#include "brain/animat_record.h"
#include "genetics/genotype_files.h"
#include "genetics/initial_population.h"
#include "genetics/population_values.h"
#include "platform/files.h"
#include "platform/random.h"
#include "platform/text_reader.h"
#include "platform/text_writer.h"
#include "settings/world_options.h"
#include "world/world_view.h"

namespace ravlox {

namespace {

constexpr const char* kPopulationFilter = "Neural population files (*.npf)|*.npf";

bool NewRun(MainWindow& window) {
  DrawingSurface& surface = window.Surface();
  LayoutWorldView(surface);
  StopRequested = true;
  surface.DrawText(surface.ClientWidth() / 20, surface.ClientHeight() / 2, "Ravlox version 2.1.32");
  const std::string name =
      window.InputBox("Population name entry box", "Enter a name for your new population", "");
  Population.PopulationName = name;
  if (name.empty()) return false;
  if (auto problem = PopulationNameProblem(name)) {
    window.ShowMessage("The population name \"" + name + "\" cannot be used: " + *problem + ".");
    return false;
  }
  auto chosen =
      window.OpenDialog("Choose location for new neural population file", kPopulationFilter, name);
  if (!chosen) return false;
  Population.PopulationFile = ChangeExtension(*chosen, ".npf");
  Population.PopulationFolder = FolderOf(Population.PopulationFile);
  if (!FolderExists(TempFolder())) {
    try {
      CreateFolder(TempFolder());
    } catch (const FileError&) {
      // not reported here: the first file written into it names the problem
    }
  }
  // a new file: an old one of that name may also be the old run's work copy
  TextWriter(Population.PopulationFile, TextWriter::Mode::kNewFile).Close();
  Population.PopulationWorkCopy = TempFolder() + FileNameOf(Population.PopulationFile);
  CopyFile(Population.PopulationFile, Population.PopulationWorkCopy);
  Population.StatisticsFile = Population.PopulationFolder + name + ".dat";
  {
    TextWriter statistics(Population.StatisticsFile);
    statistics.WriteLine(kLongStatisticsHeader);
    window.Memo2Append("Created New Data File: " + FileNameOf(Population.StatisticsFile));
    statistics.Close();
  }
  Population.CurrentGeneration = 0;

  const std::string& alphabet = WorldOptions.GeneticAlphabetType;
  const std::string& connectivity = WorldOptions.InitialPopulationNetworkConnectivity;
  Random& random = ProcessRandom();
  if (alphabet == "Matrix" && connectivity == "AllRandom") {
    CreateAllRandomMatrixPopulation(window, random);
  } else if (alphabet == "Matrix" && connectivity == "MatrixLSG") {
    CreateMatrixLsgPopulation(window, random);
  } else if (alphabet == "Lsys") {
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
    TextWriter genotype(GenotypeFile(n));
    extracted.CopyRemainingLines(genotype);
    genotype.Close();
  }
}

bool NewRunCommand(MainWindow& window) {
  try {
    return NewRun(window);
  } catch (const std::exception& e) {
    window.ShowMessage(e.what());
    return false;
  }
}

}  // namespace ravlox
