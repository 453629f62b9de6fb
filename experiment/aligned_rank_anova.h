#pragma once
// The aligned rank transform for the interaction of two factors (Wobbrock et al. 2011):
// the responses aligned for the interaction, ranked, and the interaction's F test of the
// two-way ANOVA on the ranks.

#include <string>
#include <variant>
#include <vector>

namespace ravlox {

struct FactorialObservation {
  int a = 0, b = 0;  // the levels of the two factors, from 0
  double y = 0;
};

struct InteractionTest {
  double f = 0;
  int df1 = 0, df2 = 0;
  double p = 0;
};

// The test over the observations of a levels_a x levels_b design, or why there is none
// (a cell without observations, no cell with two, no spread within the cells).
std::variant<InteractionTest, std::string> AlignedRankInteraction(
    const std::vector<FactorialObservation>& observations, int levels_a, int levels_b);

}  // namespace ravlox
