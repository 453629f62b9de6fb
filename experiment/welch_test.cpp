/*
 * Weighs the difference of two means against the combined variance of those means, then reads the
 * two-sided p from Student's distribution.
 */
#include "experiment/welch_test.h"

#include <boost/math/distributions/students_t.hpp>
#include <cmath>

#include "experiment/sample_measures.h"

namespace ravlox {

std::optional<WelchResult> WelchTest(const std::vector<double>& a, const std::vector<double>& b) {
  if (a.size() < 2 || b.size() < 2) return std::nullopt;
  const double na = static_cast<double>(a.size()), nb = static_cast<double>(b.size());
  const double sa = SampleStandardDeviation(a), sb = SampleStandardDeviation(b);
  const double va = sa * sa / na, vb = sb * sb / nb;
  // Written as a negation so that a NaN variance is turned away too.
  if (!(va + vb > 0)) return std::nullopt;
  WelchResult result;
  result.t = (Mean(a) - Mean(b)) / std::sqrt(va + vb);
  // Two samples of five with equal variances give df = 8; unequal ones give fractions.
  result.df = (va + vb) * (va + vb) / (va * va / (na - 1) + vb * vb / (nb - 1));
  result.p = 2 * boost::math::cdf(boost::math::complement(boost::math::students_t(result.df),
                                                          std::fabs(result.t)));
  return result;
}

}  // namespace ravlox
