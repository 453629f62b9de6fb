#include "genetics/population_values.h"

#include "platform/files.h"

namespace ravlox {

PopulationValuesRecord Population;

std::string TempFolder() {
  return Population.PopulationFolder + "_temp/";
}

std::string GenotypeFile(int n) {
  return TempFolder() + Population.PopulationName + "cg4h" + std::to_string(n) + ".ncf";
}

std::string NextGenotypeFile(int n) {
  return TempFolder() + Population.PopulationName + "cg4h" + std::to_string(n) + ".tncf";
}

std::string ExtractionWorkFile() {
  return TempFolder() + "tempncffile.ncf";
}
std::string ChildWorkFile() {
  return TempFolder() + "tempc.tmp";
}
std::string MutationWorkFile() {
  return TempFolder() + "mtmp.tmp";
}

std::string SectionHeader(int n) {
  return "[Herbivore " + std::to_string(n) + "]";
}

}  // namespace ravlox
