/*
 * Multiplies each p value, from the smallest up, by the number of tests not yet passed, and puts
 * the result back at the entry's own place.
 */
#include "experiment/holm.h"

#include <algorithm>

namespace ravlox {

std::vector<std::optional<double>> HolmAdjust(const std::vector<std::optional<double>>& p) {
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < p.size(); ++i) {
    if (p[i]) order.push_back(i);
  }
  std::stable_sort(order.begin(), order.end(),
                   [&p](std::size_t i, std::size_t j) { return *p[i] < *p[j]; });
  std::vector<std::optional<double>> adjusted(p.size());
  const double m = static_cast<double>(order.size());
  double running = 0;  // the adjusted p never falls along the order
  for (std::size_t k = 0; k < order.size(); ++k) {
    // For 0.01, 0.03 and 0.04 the products are 0.03, 0.06 and 0.04; the running maximum lifts the
    // last to 0.06.
    running = std::max(running, std::min(1.0, (m - static_cast<double>(k)) * *p[order[k]]));
    adjusted[order[k]] = running;
  }
  return adjusted;
}

}  // namespace ravlox
