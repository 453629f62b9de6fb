/*
 * Makes one child's text from its plan by one of two routes. A Matrix cross whose parents are both
 * held as entries is crossed, mutated and formatted once; Lsys crosses, copies and the remaining
 * Matrix crosses pass through `scratch` as text, with mutation as a second pass. Crossover and
 * mutation share one random stream, in that order, so a change in the number of draws in either
 * alters the children a seed gives.
 */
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
void MakeMatrixChild(const PhaseInputs& in, const MatrixParent& parent1,
                     const MatrixParent& parent2, bool mutate, Random& random, MadeChild& child) {
  // Kept per thread to spare an allocation per child. The crossover gets a bare pointer, so the
  // length must stay kConnectionEntries.
  thread_local std::vector<MatrixEntry> entries(kConnectionEntries);
  CrossMatrixEntries(parent1, parent2, in.Options.num_cross, entries.data(), random);
  child.mutated = mutate && MutatesInGeneration(in.Parameters, in.Generation);
  if (child.mutated) {
    const MutationRates rates = MutationRatesFor(in.Options, in.Generation);
    for (MatrixEntry& e : entries)
      MutateMatrixEntry(in.Options, in.Parameters, e.flag, e.value, rates, random);
  }
  // The child's old string is lent to the buffer for its room and emptied before writing; the last
  // swap hands it back filled.
  TextBuffer out;
  out.Text().swap(child.text);
  out.Clear();
  out.WriteLine("256");
  WriteConnectionEntries(out, entries);
  WriteGenotypeTrailer(out, kBredEndOfMatrixLine);
  child.text.swap(out.Text());
}

}  // namespace

void BreedChildGenotype(const PhaseInputs& in, const ChildPlan& plan, TextBuffer& scratch,
                        MadeChild& child, MatrixParents* matrix_parents) {
  const PopulationValuesRecord& population = in.Population;
  const bool lsys =
      GeneticAlphabetOrMatrix(in.Options.GeneticAlphabetType) == GeneticAlphabet::kLsys;
  // Seeded from the plan alone, so the child is the same whichever thread makes it and in whatever
  // order.
  Random random(plan.seed);
  if (!lsys && matrix_parents && plan.kind == ChildPlan::Kind::kCross) {
    const MatrixParent* parent1 = matrix_parents->Get(plan.parent1);
    // Nothing has been drawn yet, so when either parent is null the text route below still starts
    // at the head of the stream.
    const MatrixParent* parent2 = parent1 ? matrix_parents->Get(plan.parent2) : nullptr;
    if (parent2) {
      MakeMatrixChild(in, *parent1, *parent2, plan.slot > 2, random, child);
      return;
    }
  }
  // Callers reuse `child`, so the flag may still be true from the one before.
  child.mutated = false;
  scratch.Clear();
  bool mutate = false;
  if (plan.kind == ChildPlan::Kind::kCross) {
    TextReader parent1(GenotypeFile(population, plan.parent1));
    TextReader parent2(GenotypeFile(population, plan.parent2));
    // the piece count follows the mode at every cross; no stored count enters it
    if (lsys)
      CrossoverLsysGenotypes(parent1, parent2,
                             CrossoverPieces(CrossoverModeNumber(in.Options.LSystemCrossoverMode)),
                             scratch, random);
    else
      CrossoverMatrixGenotypes(parent1, parent2, in.Options.num_cross, scratch, nullptr, random);
    mutate = plan.slot > 2;
  } else {
    scratch.Text() = CopyParentGenotype(population, plan.parent1);
    mutate = plan.kind == ChildPlan::Kind::kMutatedCopy;
  }
  if (!mutate || !MutatesInGeneration(in.Parameters, in.Generation)) {
    // The swap leaves the child's old text in `scratch`, which is why each pass through this route
    // clears it first.
    child.text.swap(scratch.Text());
    return;
  }
  // Mutation reads `scratch` while it writes, so its output needs a buffer of its own.
  TextBuffer mutated;
  mutated.Text().swap(child.text);
  mutated.Clear();
  const std::string& name = ChildWorkFile(population);
  if (lsys)
    MutateLsysGenotype(in, scratch.Text(), name, mutated, random);
  else
    MutateMatrixGenotype(in, scratch.Text(), name, mutated, nullptr, random);
  child.text.swap(mutated.Text());
  child.mutated = true;
}

}  // namespace ravlox
