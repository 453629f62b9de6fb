// Open: resume a population kept on disk.

#include <exception>

#include "app/commands.h"
#include "app/genotype_extraction.h"
#include "app/main_window.h"
#include "app/population_name.h"
#include "app/rotation.h"
#include "app/run_control.h"
#include "brain/animat_record.h"
#include "genetics/population_values.h"
#include "platform/files.h"
#include "settings/ini_file.h"
#include "settings/world_options.h"

namespace ravlox {

namespace {

bool Open(MainWindow& window) {
  StopRequested = true;
  auto chosen = window.OpenDialog("Choose neural population file",
                                  "Neural population files (*.npf)|*.npf", "");
  if (!chosen) return false;
  // a folder would otherwise pass for a population until its first read
  if (FolderExists(*chosen)) throw FileError(*chosen, "is a folder, not a population file");
  Population.PopulationFile = *chosen;
  Population.PopulationFolder = FolderOf(*chosen);
  if (!FolderExists(TempFolder())) CreateFolder(TempFolder());
  CompleteInterruptedRotation(Population.PopulationFile);
  Population.PopulationWorkCopy = TempFolder() + FileNameOf(Population.PopulationFile);
  // never through the old work copy, which may be a second name of the population file
  LinkOrCopyFile(Population.PopulationFile, Population.PopulationWorkCopy);
  const IniFile main = IniFile::LoadSection(Population.PopulationFile, "Main");
  const std::string name = main.ReadText("Main", "PopulationName", "NoPopulationNameFound");
  if (auto problem = PopulationNameProblem(name)) {
    window.ShowMessage("File \"" + Population.PopulationFile + "\": the population name \"" + name +
                       "\" cannot be used: " + *problem + ".");
    return false;
  }
  Population.PopulationName = name;
  WorldOptions.GeneticAlphabetType = main.ReadText("Main", "GeneticAlphabetType", "NotFound");
  if (WorldOptions.GeneticAlphabetType != "Lsys" && WorldOptions.GeneticAlphabetType != "Matrix") {
    window.ShowMessage("Error in npf file, bad or missing key value GeneticAlphabetType");
    return false;
  }
  Population.CurrentGeneration = main.ReadInt("Main", "PopulationGeneration", 1);
  window.Memo2Append("Read file " + Population.PopulationFile + " with population name " +
                     Population.PopulationName + " and generation " +
                     std::to_string(Population.CurrentGeneration));
  bool all_found = true;
  for (int n = 1; n <= kAnimats && all_found; ++n) all_found = FileExists(GenotypeFile(n));
  window.Memo2Append(all_found ? "Temp gnn animat files found."
                               : "No temp gnn animat files found.");
  window.Memo2Append("Click menu item Run -> Start to start your run.");
  if (!all_found) {
    ExtractAllGenotypes(window);
    window.SetMenuEnabled(MenuItem::kLoadFromFile1, true);
    window.SetMenuEnabled(MenuItem::kStop, true);
    window.Memo2Append(
        "Done creating temp gnn animat files.  Click menu item Run -> Start to start your run.");
  }
  window.SetMenuEnabled(MenuItem::kLoadFromFile1, true);
  return true;
}

}  // namespace

bool OpenCommand(MainWindow& window) {
  try {
    return Open(window);
  } catch (const std::exception& e) {
    window.ShowMessage(e.what());
    return false;
  }
}

}  // namespace ravlox
