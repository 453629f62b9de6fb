/*
 * Computes mean, spread and order statistics in plain double arithmetic, where the quantile and
 * the median index straight into a list the caller has sorted.
 */
#include "experiment/sample_measures.h"

#include <cmath>

namespace ravlox {

double Mean(const std::vector<double>& values) {
  if (values.empty()) return 0;
  double sum = 0;
  for (double v : values) sum += v;
  return sum / static_cast<double>(values.size());
}

double SampleStandardDeviation(const std::vector<double>& values) {
  const double mean = Mean(values);
  double squares = 0;
  for (double v : values) squares += (v - mean) * (v - mean);
  // A single value would give 0 / 0, which is NaN.
  return std::sqrt(squares / static_cast<double>(values.size() - 1));
}

double Quantile(const std::vector<double>& sorted, double p) {
  const double h = static_cast<double>(sorted.size() - 1) * p;
  // For four values and p = 0.25, h is 0.75, so low is 0 and t is 0.75.
  const auto low = static_cast<std::size_t>(std::floor(h));
  // At p = 1, low is the last index and has no right neighbour.
  if (low + 1 >= sorted.size()) return sorted.back();
  const double t = h - static_cast<double>(low), a = sorted[low], b = sorted[low + 1];
  // from the nearer end, as NumPy does, so that the bounds come out exactly
  return t < 0.5 ? a + (b - a) * t : b - (b - a) * (1 - t);
}

double Median(const std::vector<double>& sorted) {
  const std::size_t n = sorted.size();
  return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
}

}  // namespace ravlox
