/*
 * Compares two independent samples by rank. MannWhitney ranks both samples together with
 * AverageRanks, gets U from the rank sum of the first, and takes p from ExactMannWhitneyCdf for
 * small untied samples or else from the normal distribution. VarghaDelaneyA12 counts the winning
 * pairs directly, which gives U divided by the number of pairs, and A12Magnitude puts a word to
 * that share.
 */
#include "experiment/rank_tests.h"

#include <algorithm>
#include <boost/math/distributions/normal.hpp>
#include <cmath>
#include <numeric>

namespace ravlox {

namespace {

constexpr std::size_t kExactBelow = 50;

bool HasTies(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return std::adjacent_find(values.begin(), values.end()) != values.end();
}

}  // namespace

std::vector<double> AverageRanks(const std::vector<double>& values) {
  std::vector<std::size_t> order(values.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&values](std::size_t i, std::size_t j) { return values[i] < values[j]; });
  std::vector<double> ranks(values.size());
  // Each pass handles one group of equal values. For 5, 3, 5 the group of fives covers ranks 2 and
  // 3, so the result is 2.5, 1, 2.5.
  for (std::size_t start = 0; start < order.size();) {
    std::size_t end = start + 1;
    while (end < order.size() && values[order[end]] == values[order[start]]) ++end;
    // ranks start + 1 .. end share their mean
    const double rank = (static_cast<double>(start + 1) + static_cast<double>(end)) / 2;
    for (std::size_t k = start; k < end; ++k) ranks[order[k]] = rank;
    start = end;
  }
  return ranks;
}

double ExactMannWhitneyCdf(int m, int n, double u) {
  // count[k]: the orderings of m values of one sample among n of the other with U = k, built
  // up one value of the second sample at a time: f(i, j, k) = f(i - 1, j, k - j) + f(i, j - 1, k)
  const int top = m * n;
  // Counts are doubles because two samples of 49 have about 2.5e28 orderings, more than a 64-bit
  // integer holds.
  std::vector<std::vector<double>> count(static_cast<std::size_t>(m) + 1);
  for (int i = 0; i <= m; ++i)
    count[static_cast<std::size_t>(i)].assign(static_cast<std::size_t>(top) + 1, 0.0);
  for (int i = 0; i <= m; ++i) count[static_cast<std::size_t>(i)][0] = 1;  // j = 0
  for (int j = 1; j <= n; ++j) {
    // i must rise, so that the row for i - 1 already includes the current j when it is read as
    // `fewer`.
    for (int i = 1; i <= m; ++i) {
      std::vector<double>& row = count[static_cast<std::size_t>(i)];
      const std::vector<double>& fewer = count[static_cast<std::size_t>(i) - 1];
      // from high k down, so that row[k] still holds f(i, j - 1, k); fewer holds f(i - 1, j, .)
      for (int k = i * j; k >= 0; --k) {
        const double add = k >= j ? fewer[static_cast<std::size_t>(k - j)] : 0.0;
        row[static_cast<std::size_t>(k)] += add;
      }
    }
  }
  const std::vector<double>& all = count[static_cast<std::size_t>(m)];
  double below = 0, total = 0;
  for (int k = 0; k <= top; ++k) {
    total += all[static_cast<std::size_t>(k)];
    // For m = n = 2 the counts of U = 0 to 4 are 1, 1, 2, 1, 1, so P(U <= 1) is 2 / 6.
    if (k <= u) below += all[static_cast<std::size_t>(k)];
  }
  return below / total;
}

MannWhitneyResult MannWhitney(const std::vector<double>& a, const std::vector<double>& b) {
  std::vector<double> both = a;
  both.insert(both.end(), b.begin(), b.end());
  const std::vector<double> ranks = AverageRanks(both);
  const double n1 = static_cast<double>(a.size()), n2 = static_cast<double>(b.size());
  const double rank_sum =
      std::accumulate(ranks.begin(), ranks.begin() + static_cast<std::ptrdiff_t>(a.size()), 0.0);
  MannWhitneyResult result;
  // Takes off the smallest rank sum the first sample can have. For {3, 4} against {1, 2} the ranks
  // sum to 7, and 7 - 3 = 4: all four pairs won.
  result.u = rank_sum - n1 * (n1 + 1) / 2;
  const double larger = std::max(result.u, n1 * n2 - result.u);
  if (a.size() < kExactBelow && b.size() < kExactBelow && !HasTies(both)) {
    result.exact = true;
    // P(U >= larger) = P(U <= n1 n2 - larger) by symmetry
    const double tail = ExactMannWhitneyCdf(static_cast<int>(a.size()), static_cast<int>(b.size()),
                                            n1 * n2 - larger);
    // The cap matters when U is at the middle: with two values each and U = 2 the tail is 4 / 6,
    // which doubles to more than 1.
    result.p = std::min(1.0, 2 * tail);
    return result;
  }
  std::vector<double> sorted = both;
  std::sort(sorted.begin(), sorted.end());
  double ties = 0;
  for (std::size_t start = 0; start < sorted.size();) {
    std::size_t end = start;
    while (end < sorted.size() && sorted[end] == sorted[start]) ++end;
    const double t = static_cast<double>(end - start);
    // A value that occurs once has t = 1 and adds nothing.
    ties += t * t * t - t;
    start = end;
  }
  const double n = n1 + n2;
  const double variance = n1 * n2 / 12 * ((n + 1) - ties / (n * (n - 1)));
  // When all values are equal the tie term cancels n + 1 and the variance is 0; p then stays empty
  // rather than coming from a division by zero.
  if (!(variance > 0)) return result;
  const double z = (larger - n1 * n2 / 2 - 0.5) / std::sqrt(variance);
  result.p =
      std::clamp(2 * boost::math::cdf(boost::math::complement(boost::math::normal(), z)), 0.0, 1.0);
  return result;
}

double VarghaDelaneyA12(const std::vector<double>& a, const std::vector<double>& b) {
  double wins = 0;
  for (double x : a) {
    for (double y : b) wins += x > y ? 1.0 : x == y ? 0.5 : 0.0;
  }
  return wins / (static_cast<double>(a.size()) * static_cast<double>(b.size()));
}

const char* A12Magnitude(double a12) {
  // Folds both directions together: 0.3 counts as 0.7, which is "medium".
  const double d = std::max(a12, 1 - a12);
  if (d < 0.56) return "negligible";
  if (d < 0.64) return "small";
  if (d < 0.71) return "medium";
  return "large";
}

}  // namespace ravlox
