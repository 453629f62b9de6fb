#pragma once
// Making one child: crossover of two parents' genotype files, mutation for slots 3 and 4.

#include <string>

#include "app/main_window.h"
#include "platform/random.h"

namespace ravlox {

// The files one child is made through.
struct ChildWorkPaths {
  std::string child;     // the ChildWorkFile
  std::string mutation;  // the MutationWorkFile
};

// ChildWorkFile and MutationWorkFile of the current population.
ChildWorkPaths PopulationChildWorkPaths();

// Mutates the genotype at paths.child in place with the routine of GeneticAlphabetType.
void MutateChildGenotype(const ChildWorkPaths& paths, int g, MainWindow& window, Random& random);

// Writes into paths.child the cross of the genotype files of animats parent1 and parent2
// with the crossover of GeneticAlphabetType, mutated with generation g when slot > 2.
void BreedChildGenotype(const ChildWorkPaths& paths, int parent1, int parent2, int slot, int g,
                        MainWindow& window, Random& random);

}  // namespace ravlox
