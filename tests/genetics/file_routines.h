#pragma once
// The crossover and mutation procedures between files, as the tests hand them their
// parents and read their children: inputs read whole, outputs written whole, the settings
// derived as breeding derives them.

#include <string>

#include "app/main_window.h"
#include "genetics/genotype_files.h"
#include "genetics/lsys_crossover.h"
#include "genetics/lsys_mutation.h"
#include "genetics/matrix_crossover.h"
#include "genetics/matrix_mutation.h"
#include "genetics/mutation_rates.h"
#include "platform/files.h"
#include "platform/random.h"
#include "platform/text_reader.h"
#include "settings/world_options.h"

namespace ravlox::testing {

// The Matrix cross of the files `p1` and `p2` into the file `child`.
inline void CrossoverMatrixFiles(const WorldOptionsRecord& options, const std::string& child,
                                 const std::string& p1, const std::string& p2, MainWindow& window,
                                 Random& random) {
  TextReader parent1(p1);
  TextReader parent2(p2);
  TextBuffer out;
  CrossoverMatrixGenotypes(parent1, parent2, options.num_cross, out, &window, random);
  WriteTextFile(child, out.Text());
}

// The Lsys cross of the files `p1` and `p2` into the file `child`, num_cross_lsystem set
// from LSystemCrossoverMode first.
inline void CrossoverLsysFiles(WorldOptionsRecord& options, const std::string& child,
                               const std::string& p1, const std::string& p2, Random& random) {
  options.num_cross_lsystem = CrossoverModeNumber(options.LSystemCrossoverMode);
  TextReader parent1(p1);
  TextReader parent2(p2);
  TextBuffer out;
  CrossoverLsysGenotypes(parent1, parent2, CrossoverPieces(options.num_cross_lsystem), out, random);
  WriteTextFile(child, out.Text());
}

// The genotype in the file `child` mutated with the rates of generation g, written into
// `work` and back into `child`; nothing happens in a generation that does not mutate.
inline void MutateMatrixFile(const WorldOptionsRecord& options, const std::string& child,
                             const std::string& work, int g, MainWindow& window, Random& random) {
  if (!MutatesInGeneration(options, g)) return;
  TextBuffer out;
  MutateMatrixGenotype(options, ReadWholeFile(child), child, out, MutationRatesFor(options, g),
                       &window, random);
  WriteTextFile(work, out.Text());
  WriteTextFile(child, out.Text());
}
inline void MutateLsysFile(const WorldOptionsRecord& options, const std::string& child,
                           const std::string& work, int g, Random& random) {
  if (!MutatesInGeneration(options, g)) return;
  TextBuffer out;
  MutateLsysGenotype(options, ReadWholeFile(child), child, out, MutationRatesFor(options, g),
                     random);
  WriteTextFile(work, out.Text());
  WriteTextFile(child, out.Text());
}

}  // namespace ravlox::testing
