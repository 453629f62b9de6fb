#include "genetics/breed_child.h"

#include "genetics/genotype_files.h"
#include "genetics/lsys_crossover.h"
#include "genetics/lsys_mutation.h"
#include "genetics/matrix_crossover.h"
#include "genetics/matrix_mutation.h"
#include "genetics/population_values.h"
#include "platform/text_reader.h"
#include "settings/genetic_alphabet.h"
#include "settings/world_options.h"

namespace ravlox {

namespace {
bool IsLsys() {
  return GeneticAlphabetOrMatrix(WorldOptions.GeneticAlphabetType) == GeneticAlphabet::kLsys;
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

void MakeChild(const ChildPlan& plan, int g, int lsys_pieces, TextBuffer& scratch,
               MadeChild& child) {
  const bool lsys = IsLsys();
  Random random(plan.seed);
  child.mutated = false;
  scratch.Clear();
  bool mutate = false;
  if (plan.kind == ChildPlan::Kind::kCross) {
    TextReader parent1(GenotypeFile(plan.parent1));
    TextReader parent2(GenotypeFile(plan.parent2));
    if (lsys)
      CrossLsysGenotypes(parent1, parent2, lsys_pieces, scratch, random);
    else
      CrossMatrixGenotypes(parent1, parent2, scratch, nullptr, random);
    mutate = plan.slot > 2;
  } else {
    scratch.Text() = ParentGenotypeText(plan.parent1);
    mutate = plan.kind == ChildPlan::Kind::kMutatedCopy;
  }
  if (!mutate || !MutatesInGeneration(g)) {
    child.text.swap(scratch.Text());
    return;
  }
  TextBuffer mutated;
  mutated.Text().swap(child.text);
  mutated.Clear();
  const MutationRates rates = MutationRatesFor(g);
  const std::string& name = ChildWorkFile();
  if (lsys)
    MutateLsysText(scratch.Text(), name, mutated, rates, random);
  else
    MutateMatrixText(scratch.Text(), name, mutated, rates, nullptr, random);
  child.text.swap(mutated.Text());
  child.mutated = true;
}

}  // namespace ravlox
