// The comparison statistics against SciPy on a table of samples: the cases and SciPy's
// values come from scipy_reference.py, run with the system's Python.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "experiment/aligned_rank_anova.h"
#include "experiment/holm.h"
#include "experiment/rank_tests.h"
#include "experiment/welch_test.h"
#include "support/row_name.h"

namespace ravlox {
namespace {

using testing::PrintTo;  // rows print as their names

// Keeps empty parts, so "a,,b" gives three parts and an empty text gives one empty part. The
// result therefore always has at least one element, and fields keep their positions when one is
// blank.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(separator, start);
    // After the last separator end is npos, and the huge length that results is cut by substr to
    // the rest of the text.
    parts.push_back(text.substr(start, end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

// An empty field means that the reference has no value there, which is kept apart from zero.
std::optional<double> Number(const std::string& text) {
  if (text.empty()) return std::nullopt;
  return std::strtod(text.c_str(), nullptr);
}

// Every part must hold a number, because the optional is dereferenced without a check. Lists with
// gaps go through MaybeNumbers.
std::vector<double> Numbers(const std::string& text) {
  std::vector<double> values;
  for (const std::string& part : Split(text, ',')) values.push_back(*Number(part));
  return values;
}

// Gaps stay in place as empty optionals, so "0.1,,0.3" gives three entries with the middle one
// empty.
std::vector<std::optional<double>> MaybeNumbers(const std::string& text) {
  std::vector<std::optional<double>> values;
  for (const std::string& part : Split(text, ',')) values.push_back(Number(part));
  return values;
}

// The lines of the reference, each split at its tabs.
const std::vector<std::vector<std::string>>& Reference() {
  // A function-local static, so the script runs once per process, on first use, and later calls
  // share its lines.
  static const std::vector<std::vector<std::string>> lines = [] {
    std::vector<std::vector<std::string>> out;
    // The path macro is a string literal that the compiler joins to the command. If the pipe
    // cannot be opened the list stays empty, which TheReferenceRuns reports.
    FILE* pipe = ::popen("/usr/bin/python3 " RAVLOX_SCIPY_REFERENCE, "r");
    if (!pipe) return out;
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      text.append(buffer, n);
    // A failed script drops everything it printed, so a partial table is never compared.
    if (::pclose(pipe) != 0) return out;
    for (const std::string& line : Split(text, '\n')) {
      // The newline at the end of the output leaves an empty last part, which is skipped here.
      if (!line.empty()) out.push_back(Split(line, '\t'));
    }
    return out;
  }();
  return lines;
}

// The first field of a line names its kind, and the callers rely on the fixed position of the
// fields after it.
std::vector<std::vector<std::string>> Lines(const std::string& kind) {
  std::vector<std::vector<std::string>> out;
  for (const auto& line : Reference()) {
    if (line[0] == kind) out.push_back(line);
  }
  return out;
}

// Either both values are missing or both are present and agree to a relative 1e-9. The floor of
// 1e-300 keeps the tolerance above zero when the wanted value is 0, though it then allows
// practically no difference.
void ExpectClose(std::optional<double> got, std::optional<double> want, const std::string& what) {
  // Leaves this helper when just one value is present, so the dereferences below are valid.
  ASSERT_EQ(got.has_value(), want.has_value()) << what;
  if (!want) return;
  EXPECT_LE(std::fabs(*got - *want), 1e-9 * std::max(std::fabs(*want), 1e-300))
      << what << ": " << *got << " against SciPy's " << *want;
}

// The other tests loop over these lines and would pass without comparing anything if the script
// gave none. The fixed counts turn a missing or shortened table into a failure.
TEST(ComparisonStatisticsTest, TheReferenceRuns) {
  EXPECT_EQ(Lines("mwu").size(), 15u);
  EXPECT_EQ(Lines("holm").size(), 5u);
  EXPECT_EQ(Lines("art").size(), 4u);
}

TEST(ComparisonStatisticsTest, MannWhitneyWelchAndA12AgreeWithSciPy) {
  // Fields 2 and 3 hold the two samples. Then come U, its p-value and method, Welch's t, degrees
  // of freedom and p-value, and A12.
  for (const auto& line : Lines("mwu")) {
    const std::string& name = line[1];
    const std::vector<double> a = Numbers(line[2]), b = Numbers(line[3]);
    const MannWhitneyResult u = MannWhitney(a, b);
    ExpectClose(u.u, Number(line[4]), name + " u");
    ExpectClose(u.p, Number(line[5]), name + " p_u");
    // The method is compared only when there is a p-value, since without one neither the exact nor
    // the normal way gave a result.
    if (u.p) {
      EXPECT_EQ(u.exact ? "exact" : "normal", line[6]) << name;
    }
    const auto t = WelchTest(a, b);
    // WelchTest returns one optional for the whole result. It is unpacked field by field, so a
    // missing test must match blank fields in the reference.
    ExpectClose(t ? std::optional(t->t) : std::nullopt, Number(line[7]), name + " t");
    ExpectClose(t ? std::optional(t->df) : std::nullopt, Number(line[8]), name + " df");
    ExpectClose(t ? std::optional(t->p) : std::nullopt, Number(line[9]), name + " p_t");
    ExpectClose(VarghaDelaneyA12(a, b), Number(line[10]), name + " a12");
  }
}

TEST(ComparisonStatisticsTest, HolmAgreesWithTheReference) {
  for (const auto& line : Lines("holm")) {
    // Missing p-values are passed in as gaps, and the adjusted list must have the same length,
    // with the gaps at the same entries.
    const auto adjusted = HolmAdjust(MaybeNumbers(line[2]));
    const auto want = MaybeNumbers(line[3]);
    ASSERT_EQ(adjusted.size(), want.size()) << line[1];
    for (std::size_t i = 0; i < want.size(); ++i)
      ExpectClose(adjusted[i], want[i], line[1] + " entry " + std::to_string(i));
  }
}

TEST(ComparisonStatisticsTest, AlignedRankInteractionAgreesWithSciPy) {
  for (const auto& line : Lines("art")) {
    std::vector<FactorialObservation> observations;
    // An observation is written as "level:level:value", so "0:1:2.5" is level 0 of the first
    // factor, level 1 of the second, and the value 2.5.
    for (const std::string& o : Split(line[2], ',')) {
      const auto parts = Split(o, ':');
      observations.push_back({std::stoi(parts[0]), std::stoi(parts[1]), *Number(parts[2])});
    }
    const auto result =
        AlignedRankInteraction(observations, std::stoi(line[3]), std::stoi(line[4]));
    // The result holds either the test or a text saying why there is none.
    const auto* test = std::get_if<InteractionTest>(&result);
    // The streamed part is evaluated only when the assertion fails, so std::get reads the text
    // just when the variant holds it.
    ASSERT_TRUE(test) << line[1] << ": " << std::get<std::string>(result);
    ExpectClose(test->f, Number(line[5]), line[1] + " f");
    EXPECT_EQ(test->df1, std::stoi(line[6])) << line[1];
    EXPECT_EQ(test->df2, std::stoi(line[7])) << line[1];
    ExpectClose(test->p, Number(line[8]), line[1] + " p_f");
  }
}

struct ExactCase {
  const char* name;
  int m, n;
  double u, cdf;  // counted by hand over the C(m + n, m) orderings
};

class ExactMannWhitneyTest : public ::testing::TestWithParam<ExactCase> {};

// The cumulative value includes u itself. For two against two, U is at most 2 in 4 of the 6
// orderings, hence 4/6. For one against three, U takes 0 to 3 once each, so at most 1 gives 2/4.
TEST_P(ExactMannWhitneyTest, CountsEveryOrdering) {
  EXPECT_DOUBLE_EQ(ExactMannWhitneyCdf(GetParam().m, GetParam().n, GetParam().u), GetParam().cdf);
}

// m = n = 2: U is 0, 1, 2, 2, 3, 4 over the 6 orderings
INSTANTIATE_TEST_SUITE_P(Table, ExactMannWhitneyTest,
                         ::testing::Values(ExactCase{"TwoTwoLowest", 2, 2, 0, 1.0 / 6},
                                           ExactCase{"TwoTwoMiddle", 2, 2, 2, 4.0 / 6},
                                           ExactCase{"TwoTwoTop", 2, 2, 4, 1},
                                           ExactCase{"OneThree", 1, 3, 1, 0.5},
                                           ExactCase{"ThreeOne", 3, 1, 0, 0.25}),
                         testing::RowName());

struct InteractionRefusal {
  const char* name;
  std::vector<FactorialObservation> observations;
};

class InteractionRefusalTest : public ::testing::TestWithParam<InteractionRefusal> {};

TEST_P(InteractionRefusalTest, SaysWhyThereIsNoTest) {
  // Both factors have two levels, so the table needs observations in four cells.
  const auto result = AlignedRankInteraction(GetParam().observations, 2, 2);
  EXPECT_TRUE(std::holds_alternative<std::string>(result));
}

// The first case has nothing in cell (1, 1). The second has four values for four cells, which
// leaves no degrees of freedom for the error. The third has no variation at all to rank.
INSTANTIATE_TEST_SUITE_P(
    Table, InteractionRefusalTest,
    ::testing::Values(
        InteractionRefusal{"EmptyCell", {{0, 0, 1}, {0, 0, 2}, {0, 1, 3}, {1, 0, 4}, {1, 0, 5}}},
        InteractionRefusal{"OneRunPerCell", {{0, 0, 1}, {0, 1, 2}, {1, 0, 3}, {1, 1, 4}}},
        InteractionRefusal{"AllEqual",
                           {{0, 0, 1},
                            {0, 0, 1},
                            {0, 1, 1},
                            {0, 1, 1},
                            {1, 0, 1},
                            {1, 0, 1},
                            {1, 1, 1},
                            {1, 1, 1}}}),
    testing::RowName());

// The distance from 0.5 decides, in either direction: small begins at 0.06, medium at 0.14 and
// large at 0.21, with each bound belonging to the larger class. So 0.37, at a distance of 0.13, is
// small, and 0, at 0.5, is large.
TEST(A12MagnitudeTest, TheThresholdsOnEitherSide) {
  EXPECT_STREQ(A12Magnitude(0.5), "negligible");
  EXPECT_STREQ(A12Magnitude(0.559), "negligible");
  EXPECT_STREQ(A12Magnitude(0.56), "small");
  EXPECT_STREQ(A12Magnitude(0.37), "small");
  EXPECT_STREQ(A12Magnitude(0.64), "medium");
  EXPECT_STREQ(A12Magnitude(0.709), "medium");
  EXPECT_STREQ(A12Magnitude(0.71), "large");
  EXPECT_STREQ(A12Magnitude(0), "large");
}

}  // namespace
}  // namespace ravlox
