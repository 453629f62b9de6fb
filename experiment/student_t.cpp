/*
 * Answers two-sided questions through one tail of Boost's distribution.
 */
#include "experiment/student_t.h"

#include <boost/math/distributions/students_t.hpp>

namespace ravlox {

double StudentTCentralProbability(double t, int df) {
  const boost::math::students_t distribution(df);
  return 1 - 2 * boost::math::cdf(boost::math::complement(distribution, t));
}

double StudentT95(int df) {
  // 0.975 leaves 2.5 % in each tail, so 95 % between.
  return boost::math::quantile(boost::math::students_t(df), 0.975);
}

}  // namespace ravlox
