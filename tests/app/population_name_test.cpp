/*
 * Runs a table of names through PopulationNameProblem, which returns an empty optional for a
 * usable name and a value for a refused one. Blanks and single dots are accepted inside a name but
 * refused at the ends tested here.
 */
#include "app/population_name.h"

#include <gtest/gtest.h>

namespace ravlox {
namespace {

struct NameCase {
  const char* label;
  std::string name;
  bool safe;
};

void PrintTo(const NameCase& row, std::ostream* out) {
  *out << row.label;
}

class PopulationNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(PopulationNameTest, RefusesNamesThatLeaveTheFolder) {
  EXPECT_EQ(!PopulationNameProblem(GetParam().name).has_value(), GetParam().safe)
      << GetParam().name;
}

// The literal in the Control row is split because a hex escape takes every hex digit that follows,
// and the b would become part of it.
INSTANTIATE_TEST_SUITE_P(
    Table, PopulationNameTest,
    ::testing::Values(NameCase{"Plain", "beta", true}, NameCase{"Inner blank", "my run", true},
                      NameCase{"Inner dot", "run.2", true}, NameCase{"Umlaut", "r\xc3\xa4t", true},
                      NameCase{"Slash", "a/b", false}, NameCase{"Backslash", "a\\b", false},
                      NameCase{"DotDot", "..", false}, NameCase{"DotDotInside", "a..b", false},
                      NameCase{"Control",
                               "a\x01"
                               "b",
                               false},
                      NameCase{"Tab", "a\tb", false}, NameCase{"LeadingBlank", " a", false},
                      NameCase{"TrailingDot", "a.", false}, NameCase{"LeadingDot", ".a", false},
                      NameCase{"TooLong", std::string(250, 'x'), false}),
    [](const auto& row) {
      // GoogleTest allows no blanks in test names, so "Inner blank" becomes "Inner_blank".
      std::string s = row.param.label;
      for (char& c : s) {
        if (c == ' ') c = '_';
      }
      return s;
    });

}  // namespace
}  // namespace ravlox
