#pragma once
// Moving genotypes between the population file, the genotype files and the child work file.

#include <string>
#include <string_view>

#include "genetics/population_values.h"
#include "platform/text_reader.h"

namespace ravlox {

// Copies section n of the population file open in `population` into the file at
// `target_path`. For n = 1 the stream stands at the start of the file; for n > 1 where the
// call for n - 1 left it, just after the header of section n. Copies up to the header of
// section n + 1 (consumed) or the end of the file.
void ExtractAnimatGenotype(TextReader& population, const std::string& target_path, int n);

// Creates or truncates the file at `path` and writes `text` into it.
void WriteTextFile(const std::string& path, std::string_view text);

// Animat n's current genotype: GenotypeFile n as it is or, when that is missing, section n
// of PopulationFile.
std::string CopyParentGenotype(const PopulationValuesRecord& population, int n);

// Files the child at `child_path` as NextGenotypeFile n and appends it as section n, followed
// by one empty line, to PopulationWorkCopy.
void StoreChildGenotype(const PopulationValuesRecord& population, const std::string& child_path,
                        int n);

}  // namespace ravlox
