#pragma once
// The order in which the lives of a generation go to the worker threads: the longest
// expected first, so that the lives still running when the others are done are short ones.

#include <array>
#include <string>

#include "brain/animat_record.h"

namespace ravlox {

// Animat numbers, the first to begin first; each of 1..240 once.
using LifeOrder = std::array<int, kAnimats>;

// The animats of `generation` by the food their first parents ate, highest first (an animat
// that eats lives longer), ties in animat order; read from the rows of `generation` at the end of
// the lineage file at `lineage_file`. Animat order where the file has no such rows, as for a
// generation 0. The order only paces the work: a life's results do not depend on it, so a
// row that cannot be read counts as a parent that ate nothing.
LifeOrder ExpectedLongestFirst(const std::string& lineage_file, int generation);

}  // namespace ravlox
