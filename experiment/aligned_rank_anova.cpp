/*
 * Tests whether two factors interact by comparing two models of the aligned and ranked responses:
 * one with a mean for each cell, and an additive one with main effects only. The first model's
 * residuals come straight from the cell means, the second's from ResidualSumOfSquares, and F
 * weighs the difference. Levels index the sums unchecked, so they must lie below levels_a and
 * levels_b.
 */
#include "experiment/aligned_rank_anova.h"

#include <boost/math/distributions/fisher_f.hpp>
#include <cmath>

#include "experiment/rank_tests.h"

namespace ravlox {

namespace {

// The residual sum of squares of y fitted by least squares on the columns of x (row-major,
// `columns` wide), through the normal equations solved with partial pivoting.
double ResidualSumOfSquares(const std::vector<double>& x, std::size_t columns,
                            const std::vector<double>& y) {
  const std::size_t rows = y.size();
  std::vector<double> m(columns * (columns + 1), 0.0);  // [X'X | X'y]
  for (std::size_t r = 0; r < rows; ++r) {
    for (std::size_t i = 0; i < columns; ++i) {
      for (std::size_t j = 0; j < columns; ++j)
        m[i * (columns + 1) + j] += x[r * columns + i] * x[r * columns + j];
      m[i * (columns + 1) + columns] += x[r * columns + i] * y[r];
    }
  }
  for (std::size_t c = 0; c < columns; ++c) {
    // The largest entry left in the column becomes the pivot, which limits rounding error. The
    // columns of x must be linearly independent, or a pivot would be zero.
    std::size_t pivot = c;
    for (std::size_t r = c + 1; r < columns; ++r) {
      if (std::fabs(m[r * (columns + 1) + c]) > std::fabs(m[pivot * (columns + 1) + c])) pivot = r;
    }
    for (std::size_t j = 0; j <= columns; ++j)
      std::swap(m[c * (columns + 1) + j], m[pivot * (columns + 1) + j]);
    // Clears the column above the pivot as well as below it, so a diagonal is left and each
    // coefficient is simply the last column divided by the diagonal entry.
    for (std::size_t r = 0; r < columns; ++r) {
      if (r == c) continue;
      const double factor = m[r * (columns + 1) + c] / m[c * (columns + 1) + c];
      for (std::size_t j = c; j <= columns; ++j)
        m[r * (columns + 1) + j] -= factor * m[c * (columns + 1) + j];
    }
  }
  double rss = 0;
  for (std::size_t r = 0; r < rows; ++r) {
    double fit = 0;
    for (std::size_t i = 0; i < columns; ++i)
      fit += x[r * columns + i] * m[i * (columns + 1) + columns] / m[i * (columns + 1) + i];
    rss += (y[r] - fit) * (y[r] - fit);
  }
  return rss;
}

}  // namespace

std::variant<InteractionTest, std::string> AlignedRankInteraction(
    const std::vector<FactorialObservation>& observations, int levels_a, int levels_b) {
  const auto la = static_cast<std::size_t>(levels_a), lb = static_cast<std::size_t>(levels_b);
  std::vector<double> sum_a(la, 0), sum_b(lb, 0), sum_cell(la * lb, 0);
  std::vector<int> n_a(la, 0), n_b(lb, 0), n_cell(la * lb, 0);
  double sum = 0;
  for (const FactorialObservation& o : observations) {
    const auto a = static_cast<std::size_t>(o.a), b = static_cast<std::size_t>(o.b);
    sum_a[a] += o.y, ++n_a[a];
    sum_b[b] += o.y, ++n_b[b];
    sum_cell[a * lb + b] += o.y, ++n_cell[a * lb + b];
    sum += o.y;
  }
  // Past this check no level or cell count is zero, which the divisions below need and which keeps
  // the additive model's columns independent.
  for (int n : n_cell) {
    if (n == 0) return std::string("a combination of the two keys has no run");
  }
  const int total = static_cast<int>(observations.size());
  // A 2 x 3 design with 30 runs has df1 = 1 * 2 = 2 and df2 = 30 - 6 = 24. Both keys need at least
  // two levels, since F is divided by df1.
  const InteractionTest shape{0, (levels_a - 1) * (levels_b - 1), total - levels_a * levels_b, 0};
  if (shape.df2 < 1) return std::string("no combination of the two keys has two runs");
  // aligned for the interaction: the response less both main effects' estimates
  const double grand = sum / total;
  std::vector<double> aligned;
  for (const FactorialObservation& o : observations) {
    const auto a = static_cast<std::size_t>(o.a), b = static_cast<std::size_t>(o.b);
    // With level means 3 and 4 and a grand mean of 5, a response of 6 is aligned to 6 - 3 - 4 + 5
    // = 4.
    aligned.push_back(o.y - sum_a[a] / n_a[a] - sum_b[b] / n_b[b] + grand);
  }
  const std::vector<double> ranks = AverageRanks(aligned);
  // the full model's residuals are those around the cell means of the ranks
  std::vector<double> rank_cell(la * lb, 0);
  for (std::size_t i = 0; i < observations.size(); ++i) {
    rank_cell[static_cast<std::size_t>(observations[i].a) * lb +
              static_cast<std::size_t>(observations[i].b)] += ranks[i];
  }
  double rss_full = 0;
  for (std::size_t i = 0; i < observations.size(); ++i) {
    const std::size_t cell = static_cast<std::size_t>(observations[i].a) * lb +
                             static_cast<std::size_t>(observations[i].b);
    const double d = ranks[i] - rank_cell[cell] / n_cell[cell];
    rss_full += d * d;
  }
  // Written as a negation so that a NaN ends here too, not only a zero that F would divide by.
  if (!(rss_full > 0)) return std::string("the runs of each combination of the keys agree");
  // the additive model: an intercept and a column for each level but the first of each key
  const std::size_t columns = la + lb - 1;
  std::vector<double> x(observations.size() * columns, 0.0);
  for (std::size_t i = 0; i < observations.size(); ++i) {
    x[i * columns] = 1;
    if (observations[i].a > 0) x[i * columns + static_cast<std::size_t>(observations[i].a)] = 1;
    if (observations[i].b > 0)
      x[i * columns + la - 1 + static_cast<std::size_t>(observations[i].b)] = 1;
  }
  const double rss_additive = ResidualSumOfSquares(x, columns, ranks);
  InteractionTest test = shape;
  // The additive model is nested in the full one and cannot fit better, but rounding may bring the
  // difference just below zero.
  test.f = std::max(0.0, rss_additive - rss_full) / test.df1 / (rss_full / test.df2);
  // The complement gives the upper tail directly and so keeps the digits of a tiny p that 1 - cdf
  // would lose.
  test.p =
      boost::math::cdf(boost::math::complement(boost::math::fisher_f(test.df1, test.df2), test.f));
  return test;
}

}  // namespace ravlox
