// The [Main] section of a population file, read as Open and Start read it.

#include <cstdint>

#include "app/population_name.h"
#include "fuzz/fuzz_support.h"
#include "settings/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ravlox;
  const IniFile main = IniFile::FromText(fuzz::AsText(data, size));
  const std::string name = main.ReadText("Main", "PopulationName", "NoPopulationNameFound");
  if (!PopulationNameProblem(name)) {
    // a name that passes makes file names inside the population's folder only
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
      __builtin_trap();
  }
  const std::string alphabet = main.ReadText("Main", "GeneticAlphabetType", "NotFound");
  main.ReadInt("Main", "PopulationGeneration", 1);
  return alphabet.size() > 2047 ? (__builtin_trap(), 0) : 0;
}
