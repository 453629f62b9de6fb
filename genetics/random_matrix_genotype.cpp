/*
 * Writes genotypes of 256 by 256 connection entries, drawing flags and values as it goes. For a
 * layered genotype a connectivity name becomes a set of switches, and the sparse or dense rule
 * list then classifies each entry before anything is drawn for it. Fixed parts of an entry draw
 * nothing, so the switches also decide which random numbers later entries receive.
 */
#include "genetics/random_matrix_genotype.h"

#include "genetics/genotype_format.h"
#include "genetics/random_genes.h"
#include "settings/world_options.h"

namespace ravlox {

namespace {

bool IsOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
  for (std::string_view n : names)
    if (name == n) return true;
  return false;
}

bool InRange(int x, int low, int high) {
  return x >= low && x <= high;
}

// x is one of the three neighbours centre - 1, centre, centre + 1, counted circularly in
// low..high.
bool IsCircularNeighbour(int x, int centre, int low, int high) {
  const int size = high - low + 1;
  for (int d = -1; d <= 1; ++d) {
    // The remainder of a negative number is negative in C++, so size is added before the second
    // remainder. With centre 1 in 1..26 and d = -1, the offset -1 becomes 25 and the neighbour is
    // 26.
    const int neighbour = low + ((centre + d - low) % size + size) % size;
    if (x == neighbour) return true;
  }
  return false;
}

// A fixed entry has the value 0 even when its flag is 1.
constexpr EntryRule kFixed(bool flag) {
  return {flag ? FlagRule::kOne : FlagRule::kZero, false};
}
constexpr EntryRule kRandomFlagOnly{FlagRule::kRandom, false};
constexpr EntryRule kRandomEntry{FlagRule::kRandom, true};

// The first matching rule wins; an entry that no rule claims gets a random flag and a random
// value.
EntryRule SparseRule(const ConnectivitySwitches& s, int j, int k) {
  // Subtracting 26 lines the two blocks up: j = 30 has the centre 4 and so links to k = 3, 4 and
  // 5, while j = 27 wraps round to 26, 1 and 2.
  if (s.Layered && InRange(j, 27, 52) && InRange(k, 1, 26))
    return kFixed(IsCircularNeighbour(k, j - 26, 1, 26));
  if (s.TwoLayers && InRange(j, 53, 78) && InRange(k, 27, 52))
    return kFixed(IsCircularNeighbour(k, j - 26, 27, 52));
  if (s.TwoLayers && s.FeedbackLinks && InRange(j, 27, 52) && InRange(k, 53, 78))
    return kRandomFlagOnly;
  if (s.LayerLateralConnections && InRange(j, 27, 52) && InRange(k, 27, 52)) return kFixed(false);
  if (s.LayerLateralConnections && InRange(j, 53, 78) && InRange(k, 53, 78)) return kFixed(false);
  if (!s.MotorLinksFromHidden && InRange(j, 251, 256) && InRange(k, 27, 78)) return kFixed(false);
  return kRandomEntry;
}

EntryRule DenseRule(const ConnectivitySwitches& s, int j, int k) {
  if (s.Layered && InRange(j, 27, 52) && InRange(k, 1, 26)) return kFixed(true);
  if (s.TwoLayers && InRange(j, 53, 78) && InRange(k, 27, 52)) return kFixed(true);
  if (s.TwoLayers && s.FeedbackLinks && InRange(j, 27, 52) && InRange(k, 53, 78))
    return kRandomFlagOnly;
  if (s.LayerLateralConnections && InRange(j, 27, 52) && InRange(k, 27, 52)) return kFixed(true);
  if (s.LayerLateralConnections && InRange(j, 53, 78) && InRange(k, 53, 78)) return kFixed(true);
  // This has to stand before the next rule, which covers the same cells. With ToOutput set and
  // MotorLinksFromHidden off, (251, 60) gets flag 1 here, while (251, 30) goes on and gets 0.
  if (s.ToOutput && InRange(j, 251, 256) && InRange(k, 53, 78)) return kFixed(true);
  if (!s.MotorLinksFromHidden && InRange(j, 251, 256) && InRange(k, 27, 78)) return kFixed(false);
  return kRandomEntry;
}

}  // namespace

ConnectivitySwitches ConnectivityFromName(const WorldOptionsRecord& options,
                                          const RunParametersRecord& parameters,
                                          std::string_view name) {
  // A name matches only when spelled exactly. One outside the lists leaves Sparse off, so its
  // entries go through the dense rules.
  ConnectivitySwitches s;
  s.Layered = IsOneOf(name, {"OneLayer", "OneLayerAndOutput", "TwoLayer", "TwoLayerAndOutput",
                             "OneLayerSparse", "TwoLayerSparse"});
  s.TwoLayers = IsOneOf(name, {"TwoLayer", "TwoLayerAndOutput", "TwoLayerSparse"});
  s.Sparse = IsOneOf(name, {"OneLayerSparse", "TwoLayerSparse"});
  s.ToOutput = IsOneOf(name, {"OneLayerAndOutput", "TwoLayerAndOutput"});
  s.LayerLateralConnections = options.LayerLateralConnections;
  s.FeedbackLinks = parameters.FeedbackLinks;
  s.MotorLinksFromHidden = parameters.MotorLinksFromHidden;
  return s;
}

EntryRule LayeredEntryRule(const ConnectivitySwitches& switches, int j, int k) {
  return switches.Sparse ? SparseRule(switches, j, k) : DenseRule(switches, j, k);
}

void WriteAllRandomMatrixGenotype(const WorldOptionsRecord& options, TextWriter& out,
                                  Random& random) {
  out.WriteLine("256");
  for (int entry = 0; entry < kConnectionEntries; ++entry) {
    // The flag is drawn in a statement of its own because C++ leaves the order of evaluating
    // arguments open; two draws in one call could swap between compilers.
    const int flag = RandomConnectionFlag(options, random);
    WriteConnectionEntry(out, flag, RandomConnectionValue(options, random));
  }
  WriteGenotypeTrailer(out, kCreatedEndOfMatrixLine);
}

void WriteLayeredMatrixGenotype(const WorldOptionsRecord& options, TextWriter& out,
                                const ConnectivitySwitches& switches, Random& random) {
  out.WriteLine("256");
  // Counting starts at 1 because the ranges in the rules do.
  for (int j = 1; j <= kGenotypeNeurons; ++j) {
    for (int k = 1; k <= kGenotypeNeurons; ++k) {
      const EntryRule rule = LayeredEntryRule(switches, j, k);
      const int flag = rule.flag == FlagRule::kRandom ? RandomConnectionFlag(options, random)
                                                      : (rule.flag == FlagRule::kOne ? 1 : 0);
      WriteConnectionEntry(out, flag,
                           rule.random_value ? RandomConnectionValue(options, random) : 0);
    }
  }
  WriteGenotypeTrailer(out, kCreatedEndOfMatrixLine);
}

}  // namespace ravlox
