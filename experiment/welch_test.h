#pragma once
// Welch's t test of two independent samples, unequal variances allowed.

#include <optional>
#include <vector>

namespace ravlox {

struct WelchResult {
  double t = 0, df = 0, p = 0;  // p two-sided
};

// Nothing when a sample has fewer than two values or neither varies.
std::optional<WelchResult> WelchTest(const std::vector<double>& a, const std::vector<double>& b);

}  // namespace ravlox
