#include "experiment/student_t.h"

#include <cmath>
#include <numbers>

namespace ravlox {

// The closed forms for whole degrees of freedom (Abramowitz and Stegun 26.7.3 and 26.7.4),
// with theta = atan(t / sqrt(df)).
double StudentTCentralProbability(double t, int df) {
  const double theta = std::atan(t / std::sqrt(static_cast<double>(df)));
  const double s = std::sin(theta), c2 = std::cos(theta) * std::cos(theta);
  if (df % 2 == 0) {
    double term = 1, sum = 1;
    for (int k = 2; k < df; k += 2) {
      term *= c2 * (k - 1) / k;
      sum += term;
    }
    return s * sum;
  }
  if (df == 1) return 2 * theta / std::numbers::pi;
  double term = std::cos(theta), sum = term;
  for (int k = 3; k < df; k += 2) {
    term *= c2 * (k - 1) / k;
    sum += term;
  }
  return 2 / std::numbers::pi * (theta + s * sum);
}

double StudentT95(int df) {
  // the probability grows with t: halve the bracket down to the last bit
  double low = 0, high = 1000;
  for (int i = 0; i < 200 && high - low > 1e-13; ++i) {
    const double mid = (low + high) / 2;
    (StudentTCentralProbability(mid, df) < 0.95 ? low : high) = mid;
  }
  return (low + high) / 2;
}

}  // namespace ravlox
