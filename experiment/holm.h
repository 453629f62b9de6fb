#pragma once
// Holm's step-down correction of p values for many tests.

#include <optional>
#include <vector>

namespace ravlox {

// The adjusted p of each entry, in the same order; entries without a p are left out of
// the count of tests and stay empty.
std::vector<std::optional<double>> HolmAdjust(const std::vector<std::optional<double>>& p);

}  // namespace ravlox
