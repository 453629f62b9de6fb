/*
 * Checks the Student t functions against tabled values and known limits, and SummariseValues
 * against figures worked by hand. The expected 95 % interval is the t value for n - 1 degrees of
 * freedom times the sample deviation over the root of n. The deviation and the interval are
 * optional, so a test looks at their presence as well as their value.
 */
#include "experiment/experiment_summary.h"

#include <gtest/gtest.h>

#include <cmath>

#include "experiment/student_t.h"

namespace ravlox {
namespace {

struct Quantile {
  int df;
  double t;  // from published tables of the two-sided 95 % point
};

void PrintTo(const Quantile& row, std::ostream* out) {
  *out << "df " << row.df;
}

class StudentT95Test : public testing::TestWithParam<Quantile> {};

TEST_P(StudentT95Test, MatchesTheTables) {
  // The tolerance is half a unit of the third decimal, the precision of the table.
  EXPECT_NEAR(StudentT95(GetParam().df), GetParam().t, 5e-4);
}

INSTANTIATE_TEST_SUITE_P(Tables, StudentT95Test,
                         testing::Values(Quantile{1, 12.706}, Quantile{2, 4.303},
                                         Quantile{3, 3.182}, Quantile{4, 2.776}, Quantile{9, 2.262},
                                         Quantile{10, 2.228}, Quantile{29, 2.045},
                                         Quantile{30, 2.042}, Quantile{120, 1.980},
                                         Quantile{9999, 1.960}));

TEST(StudentTTest, CentralProbabilityGrowsFromZeroToOne) {
  for (int df : {1, 2, 7, 50}) {
    EXPECT_DOUBLE_EQ(StudentTCentralProbability(0, df), 0);
    EXPECT_NEAR(StudentTCentralProbability(1e9, df), 1, 1e-8);
    EXPECT_LT(StudentTCentralProbability(1, df), StudentTCentralProbability(1.1, df));
  }
}

// The eight values sum to 40 and their squared distances from 5 to 32; 2.364624 is the t value for
// 7 degrees of freedom.
TEST(SummariseValuesTest, MeanSampleDeviationAndInterval) {
  const MeasureSummary m = SummariseValues({2, 4, 4, 4, 5, 5, 7, 9});
  EXPECT_DOUBLE_EQ(m.mean, 5);
  ASSERT_TRUE(m.sd && m.ci95);
  EXPECT_NEAR(*m.sd, 2.138090, 1e-6);  // sqrt(32 / 7)
  EXPECT_NEAR(*m.ci95, 2.364624 * 2.138090 / std::sqrt(8.0), 1e-5);
}

// The sample deviation divides by n - 1, which is 0 here, so both fields stay empty.
TEST(SummariseValuesTest, OneRunHasNoSpread) {
  const MeasureSummary m = SummariseValues({3});
  EXPECT_DOUBLE_EQ(m.mean, 3);
  EXPECT_FALSE(m.sd);
  EXPECT_FALSE(m.ci95);
}

TEST(SummariseValuesTest, EqualValuesHaveAZeroInterval) {
  const MeasureSummary m = SummariseValues({6, 6, 6});
  EXPECT_DOUBLE_EQ(*m.sd, 0);
  EXPECT_DOUBLE_EQ(*m.ci95, 0);
}

}  // namespace
}  // namespace ravlox
