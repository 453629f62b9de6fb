#pragma once
// Plain measures of a sample of values.

#include <vector>

namespace ravlox {

double Mean(const std::vector<double>& values);  // 0 for no values
// The standard deviation with n - 1; needs two values.
double SampleStandardDeviation(const std::vector<double>& values);
// The p-quantile (0 <= p <= 1) interpolated linearly between the order statistics at
// (n - 1) p, as NumPy's default and R's type 7; `sorted` ascending and not empty.
double Quantile(const std::vector<double>& sorted, double p);
// The middle value, or the mean of the two middle values; `sorted` ascending, not empty.
double Median(const std::vector<double>& sorted);

}  // namespace ravlox
