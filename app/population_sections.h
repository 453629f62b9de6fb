#pragma once
// The section check of a population file: the headers [Herbivore 1] to [Herbivore N], each
// once and in order, so that every animat grows from its own section.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "brain/animat_record.h"

namespace ravlox {

// Entry i: where the line of header i starts; entry 241 is the end of the text.
using SectionOffsets = std::array<std::size_t, kAnimats + 2>;

// The sections as the sequential reader finds them (the first line holding header i after
// the line of header i - 1), checked for animats 1..`last`; entries after `last` are 0.
// Raises a FileError naming `path` when one is missing or out of order, or when another
// section header stands inside one of them.
SectionOffsets CheckSections(std::string_view text, const std::string& path, int last = kAnimats);

}  // namespace ravlox
