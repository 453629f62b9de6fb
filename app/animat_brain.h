#pragma once
// One animat's brain grown from a population file outside a run, for looking at it.

#include <memory>
#include <string>

#include "settings/ini_file.h"

namespace ravlox {

struct NeuronNet;

// The population file's [Main] section alone; a Matrix population file is large.
IniFile ReadPopulationMain(const std::string& path);

// Grows animat `animat` (1..240) as the evaluation would, reading sections 1..animat in
// order, and writes no work files. Raises an error naming the file when its alphabet is
// neither "Matrix" nor "Lsys" or a section cannot be read.
std::unique_ptr<NeuronNet> GrowAnimatBrain(const std::string& population_file, int animat);

}  // namespace ravlox
