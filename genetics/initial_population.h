#pragma once
// The four creators of a new population, and the frame they share.

#include <functional>
#include <string_view>

#include "genetics/population_values.h"
#include "platform/progress_window.h"
#include "platform/random.h"
#include "platform/text_writer.h"
#include "settings/genetic_alphabet.h"
#include "settings/world_options.h"

namespace ravlox {

// Each writes the PopulationFile of `population` at generation 0 with 240 random genotypes.
// Matrix, every entry random; the progress bar steps per animat.
void CreateAllRandomMatrixPopulation(const WorldOptionsRecord& options,
                                     const PopulationValuesRecord& population,
                                     ProgressWindow& window, Random& random);
// Matrix, by the layered connectivity type InitialPopulationNetworkConnectivity; steps.
void CreateMatrixPopulation(const WorldOptionsRecord& options,
                            const RunParametersRecord& parameters,
                            const PopulationValuesRecord& population, ProgressWindow& window,
                            Random& random);
// Lsys, 15 lines per genotype; no progress.
void CreateLsysPopulation(const WorldOptionsRecord& options,
                          const PopulationValuesRecord& population, ProgressWindow& window,
                          Random& random);
// Matrix grown from random L-systems through the work files in its TempFolder; steps and
// processes pending events per animat.
void CreateMatrixLsgPopulation(const WorldOptionsRecord& options,
                               const PopulationValuesRecord& population, ProgressWindow& window,
                               Random& random);

enum class CreatorProgress {
  kNone,           // neither the progress bar nor pending events
  kStep,           // the progress bar steps after each animat
  kStepAndEvents,  // it steps, then pending events are processed
};

// Writes PopulationFile of generation 0: shows and clears Memo2 and logs `first_line`, writes
// the [Main] lines with `alphabet` and one empty line, then for each animat its log line,
// its section header and, through `write_genotype`, its genotype.
void WriteInitialPopulation(const PopulationValuesRecord& population, ProgressWindow& window,
                            std::string_view first_line, GeneticAlphabet alphabet,
                            CreatorProgress progress,
                            const std::function<void(TextWriter&, int n)>& write_genotype);

}  // namespace ravlox
