/*
 * Builds the paths of a population's files by joining strings, without touching the disk, and
 * checks whether a generation number can still be raised by one. No separator is added between
 * folder and name, so folders passed in must already end with one.
 */
#include "genetics/population_values.h"

#include <limits>

#include "platform/files.h"

namespace ravlox {

std::string TempFolderOf(const std::string& population_file) {
  return FolderOf(population_file) + "_temp/";
}

std::string StatisticsFileOf(const std::string& population_folder, const std::string& name) {
  return population_folder + name + ".dat";
}

std::string TempFolder(const PopulationValuesRecord& population) {
  return population.PopulationFolder + "_temp/";
}

std::string GenotypeFileIn(const std::string& temp_folder, const std::string& name, int n,
                           std::string_view extension) {
  // For name "fox", n 7 and ".ncf" the file name is "foxcg4h7.ncf".
  return temp_folder + name + "cg4h" + std::to_string(n) + std::string(extension);
}

std::string GenotypeFile(const PopulationValuesRecord& population, int n) {
  return GenotypeFileIn(TempFolder(population), population.PopulationName, n, ".ncf");
}

std::string NextGenotypeFile(const PopulationValuesRecord& population, int n) {
  // Only the extension differs from GenotypeFile, so animat n's current and next genotype can lie
  // side by side.
  return GenotypeFileIn(TempFolder(population), population.PopulationName, n, ".tncf");
}

std::string ExtractionWorkFile(const PopulationValuesRecord& population) {
  // The work file names do not contain the population name, so populations in one folder share
  // them.
  return TempFolder(population) + "tempncffile.ncf";
}
std::string ChildWorkFile(const PopulationValuesRecord& population) {
  return TempFolder(population) + "tempc.tmp";
}
std::string MutationWorkFile(const PopulationValuesRecord& population) {
  return TempFolder(population) + "mtmp.tmp";
}
std::string WorkCopyRoomFile(const std::string& work_copy) {
  return work_copy + ".room";
}

std::optional<std::string> UncountableGeneration(const std::string& population_file,
                                                 int generation) {
  // Only 2147483647 is refused; 2147483646 passes because its successor still fits in an int.
  if (generation < std::numeric_limits<int>::max()) return std::nullopt;
  // The FileError is built for its text and not thrown; the message is copied into the returned
  // string before the temporary goes away.
  return FileError(population_file, "PopulationGeneration=" + std::to_string(generation) +
                                        " cannot be counted up to a next generation")
      .what();
}

}  // namespace ravlox
