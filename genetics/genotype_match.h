#pragma once
// Whether the genotype files still hold the population file's sections, so that a file left
// half-written or by another population is not taken for an animat's genotype.

#include <cstddef>
#include <string>
#include <string_view>

#include "genetics/population_values.h"

namespace ravlox {

// Section n of a population file's text, found as ExtractAnimatGenotype finds it: `pos`
// stands at the start of the text for n = 1 and where the call for n - 1 left it for n > 1.
std::string_view NextPopulationSection(std::string_view text, std::size_t& pos, int n);

// True when `genotype` is what ExtractAnimatGenotype makes of `section` (or the same bytes),
// also without the one empty line that ends a section of a bred population file.
bool GenotypeMatchesSection(std::string_view genotype, std::string_view section);

// True when every GenotypeFile is a regular file that matches its section of `text`, the
// population file's. The files are compared on `threads` workers (0: one per core); an
// error reading one raises only where no file before it differs, as one after another.
bool GenotypeFilesMatchPopulation(const PopulationValuesRecord& population, std::string_view text,
                                  int threads = 0);

}  // namespace ravlox
