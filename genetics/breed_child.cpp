#include "genetics/breed_child.h"

#include "genetics/lsys_crossover.h"
#include "genetics/lsys_mutation.h"
#include "genetics/matrix_crossover.h"
#include "genetics/matrix_mutation.h"
#include "genetics/population_values.h"
#include "settings/world_options.h"

namespace ravlox {

namespace {
bool IsLsys() {
  return WorldOptions.GeneticAlphabetType == "Lsys";
}
}  // namespace

ChildWorkPaths PopulationChildWorkPaths() {
  return {ChildWorkFile(), MutationWorkFile()};
}

void MutateChildGenotype(const ChildWorkPaths& paths, int g, MainWindow& window, Random& random) {
  if (IsLsys())
    MutateLsysGenotype(paths.child, paths.mutation, g, random);
  else
    MutateMatrixGenotype(paths.child, paths.mutation, g, window, random);
}

void BreedChildGenotype(const ChildWorkPaths& paths, int parent1, int parent2, int slot, int g,
                        MainWindow& window, Random& random) {
  if (IsLsys())
    CrossoverLsysGenotypes(paths.child, GenotypeFile(parent1), GenotypeFile(parent2), random);
  else
    CrossoverMatrixGenotypes(paths.child, GenotypeFile(parent1), GenotypeFile(parent2), window,
                             random);
  if (slot > 2) MutateChildGenotype(paths, g, window, random);
}

}  // namespace ravlox
