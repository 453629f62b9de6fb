#include "experiment/run_measures.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "support/row_name.h"

namespace ravlox {
namespace {

using testing::PrintTo;  // rows print as their names

struct BandCase {
  const char* name;
  BandKind kind;
  double centre, low, high;
};

class ConditionBandTest : public ::testing::TestWithParam<BandCase> {};

// condition 1 has four runs at generation 0 (1, 2, 4, 10) and one at generation 1;
// condition 2 is another's and must not count
TEST_P(ConditionBandTest, CentreAndSpreadOverTheConditionsRuns) {
  ExperimentRun a, b, c, d, other;
  a.condition = b.condition = c.condition = d.condition = 1;
  other.condition = 2;
  const std::vector<RunSeries> series = {{&a, {{0, 1}, {1, 7}}},
                                         {&b, {{0, 2}}},
                                         {&other, {{0, 1000}}},
                                         {&c, {{0, 10}}},
                                         {&d, {{0, 4}}}};
  const BandCase& row = GetParam();
  const std::vector<BandPoint> band = ConditionBand(series, 1, row.kind);
  ASSERT_EQ(band.size(), 2u);
  EXPECT_EQ(band[0].generation, 0);
  EXPECT_EQ(band[0].n, 4);
  EXPECT_NEAR(band[0].centre, row.centre, 1e-6);
  EXPECT_NEAR(band[0].low, row.low, 1e-6);
  EXPECT_NEAR(band[0].high, row.high, 1e-6);
  // a single run has no spread
  EXPECT_EQ(band[1].n, 1);
  EXPECT_EQ(band[1].low, 7);
  EXPECT_EQ(band[1].high, 7);
}

// the figures of NumPy and SciPy for 1, 2, 4, 10: std(ddof=1), t.ppf(0.975, 3) * sd / 2
// (the interval's low end below zero is cut at zero), quantile([.25, .5, .75])
INSTANTIATE_TEST_SUITE_P(
    Bands, ConditionBandTest,
    ::testing::Values(BandCase{"sd", BandKind::kSd, 4.25, 0.218871125850725, 8.281128874149275},
                      BandCase{"ci95", BandKind::kCi95, 4.25, 0, 10.664425595830535},
                      BandCase{"iqr", BandKind::kIqr, 3, 1.75, 5.5}),
    testing::RowName());

TEST(RunMeasures, UnknownMeasureAndBandAreRefused) {
  EXPECT_THROW(RequireRunMeasure("food"), std::invalid_argument);
  EXPECT_NO_THROW(RequireRunMeasure("max_bumps"));
  EXPECT_FALSE(ParseBandKind("IQR"));
  EXPECT_EQ(ParseBandKind("sd"), BandKind::kSd);
}

}  // namespace
}  // namespace ravlox
