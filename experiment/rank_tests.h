#pragma once
// Rank statistics of two independent samples: the Mann-Whitney U test and the
// Vargha-Delaney A12 effect size.

#include <optional>
#include <vector>

namespace ravlox {

// The ranks of the values, from 1, ties given the mean of their ranks.
std::vector<double> AverageRanks(const std::vector<double>& values);

struct MannWhitneyResult {
  double u = 0;             // U of the first sample: the pairs it wins, ties counted half
  std::optional<double> p;  // two-sided; nothing when every value is the same
  bool exact = false;       // counted from the exact distribution, else normal
};

// The exact distribution is counted when neither sample has 50 values or more and no value
// occurs twice; otherwise the normal approximation with the tie and continuity
// corrections. Both samples not empty.
MannWhitneyResult MannWhitney(const std::vector<double>& a, const std::vector<double>& b);
// P(U <= u) for the U of untied samples of sizes m and n, counted over every ordering.
double ExactMannWhitneyCdf(int m, int n, double u);

// The chance that a value of `a` is above one of `b`, ties counted half.
double VarghaDelaneyA12(const std::vector<double>& a, const std::vector<double>& b);
// "negligible", "small", "medium" or "large", by max(A, 1 - A) against 0.56, 0.64, 0.71.
const char* A12Magnitude(double a12);

}  // namespace ravlox
