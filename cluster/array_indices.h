#pragma once
// Sets of run numbers in the form of sbatch's --array: "0-3,5,7-9".

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ravlox {

// The most runs one list may name, as an experiment may have.
inline constexpr std::size_t kMaxArrayRuns = 10000;

// `runs` ascending, without repeats, none negative.
std::string FormatArrayIndices(const std::vector<int>& runs);
// Ascending run numbers; raises std::invalid_argument on anything but the form above.
std::vector<int> ParseArrayIndices(std::string_view text);

}  // namespace ravlox
