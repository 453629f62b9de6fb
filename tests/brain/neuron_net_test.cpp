/*
 * Checks how AddConnection fills a neuron's link slots and how ResetNeurons empties them. A test
 * allocates its own net, so no links carry over, adds links by target, source and value, and reads
 * Sources, LinkKinds, Weights and LinkCount back from the target neuron. The parameterised tests
 * take their rows from the table that follows them.
 */
#include "brain/neuron_net.h"

#include <gtest/gtest.h>

#include "support/row_name.h"

namespace ravlox {
namespace {

using testing::PrintTo;  // rows print as their names

struct KindRow {
  const char* name;
  int value;
  char kind;
  float weight;
};

class ConnectionValueTest : public ::testing::TestWithParam<KindRow> {};

TEST_P(ConnectionValueTest, GivesKindAndStartingWeight) {
  auto net = AllocateNeuronNet();
  ResetNeurons(*net, BiasNeuron);
  AddConnection(*net, 30, 7, GetParam().value, false);
  // The count is asserted first, so slot 0 is read only when the link was really stored there.
  ASSERT_EQ((*net)[30].LinkCount, 1);
  EXPECT_EQ((*net)[30].Sources[0], 7);
  EXPECT_EQ((*net)[30].LinkKinds[0], GetParam().kind);
  EXPECT_EQ((*net)[30].Weights[0], GetParam().weight);
}

// The value alone picks kind and weight: 0 gives 'j' and 100 gives 'a', both at 0.05, while the
// hard values give 'h' and a tenth of themselves, so 7 starts at 0.7 and -10 at -1.0.
INSTANTIATE_TEST_SUITE_P(
    Values, ConnectionValueTest,
    ::testing::Values(KindRow{"Juvenile", 0, 'j', 0.05f}, KindRow{"Adult", 100, 'a', 0.05f},
                      KindRow{"HardMinusTen", -10, 'h', -1.0f}, KindRow{"HardThree", 3, 'h', 0.3f},
                      KindRow{"HardSeven", 7, 'h', 0.7f}, KindRow{"HardTen", 10, 'h', 1.0f}),
    testing::RowName());

TEST(AddConnection, SecondConnectionFromTheSameSourceIsRefused) {
  auto net = AllocateNeuronNet();
  ResetNeurons(*net, BiasNeuron);
  AddConnection(*net, 40, 12, 100, false);
  AddConnection(*net, 40, 12, -4, false);
  // The last argument does not get round the duplicate check either: the first link keeps its kind
  // and weight.
  AddConnection(*net, 40, 12, 0, true);
  ASSERT_EQ((*net)[40].LinkCount, 1);
  EXPECT_EQ((*net)[40].LinkKinds[0], 'a');
  EXPECT_EQ((*net)[40].Weights[0], 0.05f);
}

struct LimitRow {
  const char* name;
  int existing;
  bool allow_bias_slot;
  int expected_count;
};

class LinkLimitTest : public ::testing::TestWithParam<LimitRow> {};

TEST_P(LinkLimitTest, RefusesBeyondTheLimit) {
  auto net = AllocateNeuronNet();
  ResetNeurons(*net, BiasNeuron);
  // Sources 1 to 257 are distinct, so none is refused as a duplicate, and the 257th passes true
  // because the last slot opens only that way.
  for (int s = 1; s <= GetParam().existing; ++s) AddConnection(*net, 100, s, 5, s == 257);
  ASSERT_EQ((*net)[100].LinkCount, GetParam().existing);
  // a source not yet connected, so only the limit can refuse it
  (*net)[100].Sources[0] = 999;
  // Source 1 was in slot 0 until 999 replaced it, so it can be offered again.
  AddConnection(*net, 100, 1, 0, GetParam().allow_bias_slot);
  EXPECT_EQ((*net)[100].LinkCount, GetParam().expected_count);
}

INSTANTIATE_TEST_SUITE_P(Limits, LinkLimitTest,
                         ::testing::Values(LimitRow{"GenotypeBelowLimit", 255, false, 256},
                                           LimitRow{"GenotypeAt256", 256, false, 256},
                                           LimitRow{"BiasAt256", 256, true, 257},
                                           LimitRow{"BiasAt257", 257, true, 257},
                                           LimitRow{"GenotypeAt257", 257, false, 257}),
                         testing::RowName());

TEST(ResetNeurons, ClearsOutputLinksAndRole) {
  auto net = AllocateNeuronNet();
  (*net)[5].Role = 'i';
  (*net)[5].Output = 0.7f;
  // Gives the neuron a link to lose, so that the zero count below shows the work of the reset.
  AddConnection(*net, 5, 9, 1, false);
  ResetNeurons(*net, BiasNeuron);
  EXPECT_EQ((*net)[5].Role, 'h');
  EXPECT_EQ((*net)[5].Output, 0.0f);
  EXPECT_EQ((*net)[5].LinkCount, 0);
}

}  // namespace
}  // namespace ravlox
