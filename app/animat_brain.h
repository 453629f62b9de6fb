#pragma once
// Growing one animat's brain from a population file, as the evaluation does.

#include <memory>
#include <string>

#include "brain/lsys_development.h"
#include "settings/genetic_alphabet.h"

namespace ravlox {

class TextReader;
struct NeuronNet;
struct ReplaySource;

// Grows animat `animat` from its section of `population`, reading on from where the
// previous development stopped, by the development of `alphabet`. The Lsys work files go
// to `temp_folder` unless `work_files` skips them.
void DevelopAnimatBrain(NeuronNet& net, TextReader& population, int animat,
                        GeneticAlphabet alphabet, const std::string& temp_folder,
                        LsysWorkFiles work_files);

// Grows animat `animat` (1..240) outside a run, reading sections 1..animat in order with
// the population locked shared. It writes no work files: under a shared lock two commands
// would mix them, and the population's folder stays as its run left it. Raises an error
// when the population is in use, the alphabet is neither "Matrix" nor "Lsys" or a section
// cannot be read.
std::unique_ptr<NeuronNet> GrowAnimatBrain(const std::string& population_file, int animat);
// Grows animat `animat` of the last evaluated generation from the population file the
// rotation kept beside the population, under the lock `source` holds; no work files either.
std::unique_ptr<NeuronNet> GrowEvaluatedBrain(const ReplaySource& source, int animat);

}  // namespace ravlox
