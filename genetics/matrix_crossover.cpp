/*
 * Crosses two connection matrices in runs of entries, one coin per run. CrossSegments alone
 * decides the run lengths and tosses the coins, and each of the two public crossovers hands it a
 * function that copies a run: one from open text readers, the other from tables already in memory.
 * Sharing it is what keeps their random draws identical.
 */
#include "genetics/matrix_crossover.h"

#include <algorithm>

#include "genetics/genotype_format.h"
#include "platform/text_reader.h"
#include "settings/world_options.h"

namespace ravlox {

namespace {

// A coin: r in 1..100, r <= 50 chooses parent 1.
bool CoinChoosesFirst(Random& random) {
  return random.Below(100) + 1 <= 50;
}

// Reads one entry from each parent and writes the chosen one.
void CrossEntry(TextReader& parent1, TextReader& parent2, bool first, TextBuffer& child) {
  int flag1, value1, flag2, value2;
  // Both lines are read whichever parent was chosen, so that the readers stay on the same entry.
  parent1.ReadIntPairLine(flag1, value1);
  parent2.ReadIntPairLine(flag2, value2);
  if (first)
    WriteConnectionEntry(child, flag1, value1);
  else
    WriteConnectionEntry(child, flag2, value2);
}

// The segments of a cross: copy(first, count) takes the next `count` entries from the
// parent the coin chose; after_segment runs after every segment of a segmented cross.
template <class Copy, class AfterSegment>
void CrossSegments(int num_cross, Random& random, Copy&& copy, AfterSegment&& after_segment) {
  const int length = CrossoverSegmentLength(num_cross);
  if (length == 0) {
    // This path never runs after_segment, as there are no segments to report.
    for (int entry = 0; entry < kConnectionEntries; ++entry) copy(CoinChoosesFirst(random), 1);
    return;
  }
  int remaining = kConnectionEntries;
  for (int segment = 1; segment <= num_cross && remaining > 0; ++segment) {
    const bool first = CoinChoosesFirst(random);
    // The last segment absorbs the rounding: for num_cross 3 the length is 21845, and the third
    // segment takes the remaining 21846. For num_cross 100000 the length is 1, and the loop stops
    // once remaining reaches 0, long before the last segment.
    const int count = segment == num_cross ? remaining : std::min(length, remaining);
    copy(first, count);
    remaining -= count;
    after_segment();
  }
}

}  // namespace

int CrossoverSegmentLength(int num_cross) {
  if (num_cross <= 0) return 0;
  // Adding half a divisor before dividing rounds to nearest. Above 131072 segments the quotient
  // would be 0, which callers take as a coin per entry, hence the minimum of 1.
  const long rounded = (2L * kConnectionEntries + num_cross) / (2L * num_cross);
  return static_cast<int>(std::max(1L, rounded));
}

void CrossoverMatrixGenotypes(TextReader& parent1, TextReader& parent2, int num_cross,
                              TextBuffer& child, ProgressWindow* window, Random& random) {
  parent1.SkipLine();
  parent2.SkipLine();
  child.WriteLine("256");
  CrossSegments(
      num_cross, random,
      [&](bool first, int count) {
        for (int i = 0; i < count; ++i) CrossEntry(parent1, parent2, first, child);
      },
      [&] {
        if (window) window->ProcessPendingEvents();
      });
  WriteGenotypeTrailer(child, kBredEndOfMatrixLine);
}

void CrossMatrixEntries(const MatrixParent& parent1, const MatrixParent& parent2, int num_cross,
                        MatrixEntry child[], Random& random) {
  // Captured by reference, so each segment continues where the one before it ended.
  int entry = 0;
  CrossSegments(
      num_cross, random,
      [&](bool first, int count) {
        const MatrixParent& from = first ? parent1 : parent2;
        const std::uint8_t* codes = from.Codes();
        const MatrixEntry* pairs = from.Pairs();
        for (const int end = entry + count; entry < end; ++entry)
          child[entry] = pairs[codes[entry]];
      },
      [] {});
}

}  // namespace ravlox
