#pragma once
// Student's t distribution, for confidence intervals of a mean over few runs.

namespace ravlox {

// P(|T| <= t) for T with `df` degrees of freedom (df >= 1).
double StudentTCentralProbability(double t, int df);
// The t with P(|T| <= t) = 0.95: the factor of a 95 % interval of the mean.
double StudentT95(int df);

}  // namespace ravlox
