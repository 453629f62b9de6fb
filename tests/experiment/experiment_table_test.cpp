/*
 * Checks the figures of the experiment table and the text they are written as. Quantile and Median
 * are compared with fixed results, MeasureGeneration reduces the food and bumps of 240 entries to
 * measures in a set order, and ShortestText has to give the expected text for a double.
 */
#include "experiment/experiment_table.h"

#include <gtest/gtest.h>

#include "experiment/number_text.h"
#include "experiment/sample_measures.h"
#include "support/row_name.h"

namespace ravlox {
namespace {

using testing::PrintTo;  // rows print as their names

struct QuantileCase {
  const char* name;
  std::vector<double> sorted;
  double q1, median, q3;  // NumPy's quantile and median, to the last bit
};

class QuantileTest : public ::testing::TestWithParam<QuantileCase> {};

TEST_P(QuantileTest, AgreesWithNumPyToTheLastBit) {
  const QuantileCase& c = GetParam();
  EXPECT_EQ(Quantile(c.sorted, 0.25), c.q1);
  EXPECT_EQ(Median(c.sorted), c.median);
  EXPECT_EQ(Quantile(c.sorted, 0.75), c.q3);
  EXPECT_EQ(Quantile(c.sorted, 0), c.sorted.front());
  EXPECT_EQ(Quantile(c.sorted, 1), c.sorted.back());
}

INSTANTIATE_TEST_SUITE_P(
    Table, QuantileTest,
    ::testing::Values(QuantileCase{"One", {3}, 3, 3, 3},
                      QuantileCase{"Two", {1, 2}, 1.25, 1.5, 1.75},
                      QuantileCase{"Four", {1, 2, 3, 4}, 1.75, 2.5, 3.25},
                      QuantileCase{"Fractions", {0.1, 0.2, 0.3}, 0.15000000000000002, 0.2, 0.25},
                      QuantileCase{"Seven", {1, 2, 3, 4, 5, 7, 9}, 2.5, 4, 6},
                      QuantileCase{"Ties", {2, 2, 2, 8}, 2, 2, 3.5}),
    testing::RowName());

// Food sums to 248 over 240 values, and its 238 zeros keep all three quartiles at 0. Bumps sum to
// 239 + 481 = 720. A name has to match exactly, so "max food" with a space gives -1.
TEST(MeasureGenerationTest, TheMeasuresInTheirOrder) {
  std::vector<double> food(240, 0), bumps(240, 1);
  food[10] = 240;  // mean 1
  food[11] = 8;
  bumps[3] = 481;  // mean 3
  const GenerationMeasures m = MeasureGeneration(food, bumps);
  const GenerationMeasures want = {240, 1 + 8.0 / 240, 0, 0, 0, 3, 481};
  for (std::size_t i = 0; i < kMeasures; ++i) EXPECT_DOUBLE_EQ(m[i], want[i]) << kMeasureNames[i];
  EXPECT_EQ(MeasureIndex("q3_food"), 4);
  EXPECT_EQ(MeasureIndex("max food"), -1);
}

struct TextCase {
  double value;
  const char* text;
};

void PrintTo(const TextCase& row, std::ostream* out) {
  *out << row.text;
}

class ShortestTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(ShortestTextTest, ReadsBackAsTheSameDouble) {
  EXPECT_EQ(ShortestText(GetParam().value), GetParam().text);
}

// The sum 0.1 + 0.2 needs 17 digits to be told from 0.3, and negative zero loses its sign.
INSTANTIATE_TEST_SUITE_P(Table, ShortestTextTest,
                         ::testing::Values(TextCase{57, "57"}, TextCase{8.2875, "8.2875"},
                                           TextCase{0.1 + 0.2, "0.30000000000000004"},
                                           TextCase{-0.0, "0"}, TextCase{1e-5, "1e-05"},
                                           TextCase{2.0 / 3, "0.6666666666666666"}));

}  // namespace
}  // namespace ravlox
