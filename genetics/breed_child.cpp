#include "genetics/breed_child.h"

#include <vector>

#include "genetics/genotype_files.h"
#include "genetics/genotype_format.h"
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
// The cross, and the mutation for slots 3 and 4, of two parents read before, formatted
// once at the end: the text that crossing and then mutating through texts gives.
void MakeMatrixChild(const WorldOptionsRecord& options, const MatrixParent& parent1,
                     const MatrixParent& parent2, bool mutate, int g, Random& random,
                     MadeChild& child) {
  thread_local std::vector<MatrixEntry> entries(kConnectionEntries);
  CrossMatrixEntries(parent1, parent2, options.num_cross, entries.data(), random);
  child.mutated = mutate && MutatesInGeneration(options, g);
  if (child.mutated) {
    const MutationRates rates = MutationRatesFor(options, g);
    for (MatrixEntry& e : entries)
      MutateMatrixEntry(options, e.flag, e.value, rates.P1, rates.P2, random);
  }
  TextBuffer out;
  out.Text().swap(child.text);
  out.Clear();
  out.WriteLine("256");
  for (const MatrixEntry& e : entries) WriteConnectionEntry(out, e.flag, e.value);
  WriteGenotypeTrailer(out, kBredEndOfMatrixLine);
  child.text.swap(out.Text());
}

}  // namespace

void BreedChildGenotype(const WorldOptionsRecord& options, const PopulationValuesRecord& population,
                        const ChildPlan& plan, int g, int lsys_pieces, TextBuffer& scratch,
                        MadeChild& child, MatrixParents* matrix_parents) {
  const bool lsys = GeneticAlphabetOrMatrix(options.GeneticAlphabetType) == GeneticAlphabet::kLsys;
  Random random(plan.seed);
  if (!lsys && matrix_parents && plan.kind == ChildPlan::Kind::kCross) {
    const MatrixParent* parent1 = matrix_parents->Get(plan.parent1);
    const MatrixParent* parent2 = parent1 ? matrix_parents->Get(plan.parent2) : nullptr;
    if (parent2) {
      MakeMatrixChild(options, *parent1, *parent2, plan.slot > 2, g, random, child);
      return;
    }
  }
  child.mutated = false;
  scratch.Clear();
  bool mutate = false;
  if (plan.kind == ChildPlan::Kind::kCross) {
    TextReader parent1(GenotypeFile(population, plan.parent1));
    TextReader parent2(GenotypeFile(population, plan.parent2));
    if (lsys)
      CrossoverLsysGenotypes(parent1, parent2, lsys_pieces, scratch, random);
    else
      CrossoverMatrixGenotypes(parent1, parent2, options.num_cross, scratch, nullptr, random);
    mutate = plan.slot > 2;
  } else {
    scratch.Text() = CopyParentGenotype(population, plan.parent1);
    mutate = plan.kind == ChildPlan::Kind::kMutatedCopy;
  }
  if (!mutate || !MutatesInGeneration(options, g)) {
    child.text.swap(scratch.Text());
    return;
  }
  TextBuffer mutated;
  mutated.Text().swap(child.text);
  mutated.Clear();
  const MutationRates rates = MutationRatesFor(options, g);
  const std::string& name = ChildWorkFile(population);
  if (lsys)
    MutateLsysGenotype(options, scratch.Text(), name, mutated, rates, random);
  else
    MutateMatrixGenotype(options, scratch.Text(), name, mutated, rates, nullptr, random);
  child.text.swap(mutated.Text());
  child.mutated = true;
}

}  // namespace ravlox
