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

// The Lsys cross of the files `p1` and `p2` into the file `child`, in the pieces of
// LSystemCrossoverMode.
inline void CrossoverLsysFiles(const WorldOptionsRecord& options, const std::string& child,
                               const std::string& p1, const std::string& p2, Random& random) {
  TextReader parent1(p1);
  TextReader parent2(p2);
  TextBuffer out;
  CrossoverLsysGenotypes(parent1, parent2,
                         CrossoverPieces(CrossoverModeNumber(options.LSystemCrossoverMode)), out,
                         random);
  WriteTextFile(child, out.Text());
}

// The genotype in the file `child` mutated with the rates of the phase's generation, written
// into `work` and back into `child`; nothing happens in a generation that does not mutate.
inline void MutateMatrixFile(const PhaseInputs& in, const std::string& child,
                             const std::string& work, MainWindow& window, Random& random) {
  if (!MutatesInGeneration(in.Parameters, in.Generation)) return;
  TextBuffer out;
  MutateMatrixGenotype(in, ReadWholeFile(child), child, out, &window, random);
  WriteTextFile(work, out.Text());
  WriteTextFile(child, out.Text());
}
inline void MutateLsysFile(const PhaseInputs& in, const std::string& child, const std::string& work,
                           Random& random) {
  if (!MutatesInGeneration(in.Parameters, in.Generation)) return;
  TextBuffer out;
  MutateLsysGenotype(in, ReadWholeFile(child), child, out, random);
  WriteTextFile(work, out.Text());
  WriteTextFile(child, out.Text());
}

}  // namespace ravlox::testing
