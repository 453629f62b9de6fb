#pragma once
// PhaseInputs: what one phase of a generation (its world, its evaluation, its breeding) reads
// and never changes. The run loop makes one at the start of each phase, so that settings the
// options dialog applies during a run reach the next phase and never one under way; what a
// phase changes is passed beside it.

#include "genetics/population_values.h"
#include "settings/run_parameters.h"
#include "settings/world_options.h"

namespace ravlox {

struct PhaseInputs {
  WorldOptionsRecord Options;                // the stored settings, with the population's alphabet
  RunParametersRecord Parameters;            // the fixed run parameters
  const PopulationValuesRecord& Population;  // its files
  int Generation = 0;                        // the generation evaluated, or bred from
  int Threads = 0;                           // worker threads: 0 one per core, 1 sequential
};

}  // namespace ravlox
