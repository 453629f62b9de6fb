#pragma once
// The population values, set by New Run and Open, and the names of the population's files.

#include <optional>
#include <string>
#include <string_view>

namespace ravlox {

struct PopulationValuesRecord {
  std::string PopulationName;
  std::string PopulationFile;      // the .npf file
  std::string PopulationFolder;    // its folder, with a trailing separator
  std::string PopulationWorkCopy;  // the copy in the temp folder that breeding rewrites
  std::string StatisticsFile;      // the .dat file
  int CurrentGeneration = 0;
};

// "_temp" inside PopulationFolder, with a trailing separator.
std::string TempFolder(const PopulationValuesRecord& population);
// The same for any population file.
std::string TempFolderOf(const std::string& population_file);
// The statistics file of population `name` in `population_folder`: folder + name + ".dat".
std::string StatisticsFileOf(const std::string& population_folder, const std::string& name);
// temp folder / name + "cg4h" + n + extension (".ncf" or ".tncf"), for any population
std::string GenotypeFileIn(const std::string& temp_folder, const std::string& name, int n,
                           std::string_view extension);
// temp folder / PopulationName + "cg4h" + n + ".ncf"
std::string GenotypeFile(const PopulationValuesRecord& population, int n);
// temp folder / PopulationName + "cg4h" + n + ".tncf"
std::string NextGenotypeFile(const PopulationValuesRecord& population, int n);
// the work files in the temp folder: "tempncffile.ncf", "tempc.tmp" and "mtmp.tmp"
std::string ExtractionWorkFile(const PopulationValuesRecord& population);
std::string ChildWorkFile(const PopulationValuesRecord& population);
std::string MutationWorkFile(const PopulationValuesRecord& population);
// the next work copy, made ahead with room set aside, beside the work copy: + ".room"
std::string WorkCopyRoomFile(const std::string& work_copy);

// Breeding writes generation g + 1, so the largest 32-bit number is refused: the message
// for `population_file` holding that generation, or nothing.
std::optional<std::string> UncountableGeneration(const std::string& population_file,
                                                 int generation);

}  // namespace ravlox
