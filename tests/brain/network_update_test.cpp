/*
 * Tests one time step of a brain from the senses to the move and turn codes, along with its parts.
 * PropagateNetwork sets the sensor outputs and recomputes neurons 27 to 256 in ascending order,
 * the motor outputs become six bits, and juvenile and adult weights learn from the outputs just
 * computed. Most tests start from a brain with bias links alone and add a few connections, so the
 * expected sums can be worked out by hand. The last test checks PropagateNetwork against single
 * UpdateNeuron calls, bit for bit.
 */
#include "brain/network_update.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>

#include "brain/matrix_development.h"
#include "brain/neuron_net.h"
#include "platform/random.h"
#include "settings/world_options.h"
#include "support/row_name.h"

namespace ravlox {
namespace {

using testing::PrintTo;  // rows print as their names

// the built-in juvenile period of the settings
const int kJuvenilePeriod = RunParametersRecord{}.JuvenilePeriod;

// A brain with only its bias connections, as grown from a genotype without connections.
std::unique_ptr<NeuronNet> BiasOnlyBrain() {
  // Each neuron from 27 to 256 ends with its bias link in slot 0, so connections added later start
  // at slot 1. Tests that index Weights rely on this.
  auto net = AllocateNeuronNet();
  ResetNeurons(*net, BiasNeuron);
  FinishStandardBrain(*net);
  return net;
}

struct TanhRow {
  const char* name;
  double s;
};

class NeuronTanhTest : public ::testing::TestWithParam<TanhRow> {};

TEST_P(NeuronTanhTest, SaturatesAndEqualsTheFormulaWhereFinite) {
  const double s = GetParam().s;
  const double t = NeuronTanh(s);
  ASSERT_FALSE(std::isnan(t));
  EXPECT_LE(std::fabs(t), 1.0);
  const double e = std::exp(2.0 * s);
  // At s = 400 the exponential overflows to infinity and the formula would be infinity over
  // infinity, which is not a number, so 1 is expected instead. At s = -400 it underflows to 0 and
  // the formula still gives -1.
  if (std::isfinite(e)) {
    EXPECT_EQ(t, (e - 1.0) / (e + 1.0));
  } else {
    EXPECT_EQ(t, 1.0);
  }
  EXPECT_NEAR(t, std::tanh(s), 1e-15);
}

INSTANTIATE_TEST_SUITE_P(Inputs, NeuronTanhTest,
                         ::testing::Values(TanhRow{"Zero", 0.0}, TanhRow{"Half", 0.5},
                                           TanhRow{"MinusHalf", -0.5}, TanhRow{"Twenty", 20.0},
                                           TanhRow{"MinusTwenty", -20.0},
                                           TanhRow{"FourHundred", 400.0},
                                           TanhRow{"MinusFourHundred", -400.0},
                                           TanhRow{"Million", 1e6}, TanhRow{"MinusMillion", -1e6}),
                         testing::RowName());

TEST(NeuronTanh, LargeInputsGiveExactlyPlusAndMinusOne) {
  EXPECT_EQ(NeuronTanh(400.0), 1.0);
  EXPECT_EQ(NeuronTanh(1e6), 1.0);
  EXPECT_EQ(NeuronTanh(-400.0), -1.0);
  EXPECT_EQ(NeuronTanh(-1e6), -1.0);
  EXPECT_EQ(NeuronTanh(0.0), 0.0);
}

TEST(BrainStep, HugeInputSumDoesNotPoisonTheLearningWeights) {
  auto net = BiasOnlyBrain();
  // 26 sense connections of weight 1 into neuron 27 and a huge adult weight from the bias
  for (int s = 1; s <= 26; ++s) AddConnection(*net, 27, s, 10, false);
  (*net)[27].Weights[0] = 1e6f;  // the bias connection
  (*net)[27].LinkKinds[0] = 'a';
  float senses[kSenseValues];
  for (float& v : senses) v = 1.0f;
  BrainStep(*net, senses, 1, kJuvenilePeriod);
  EXPECT_EQ((*net)[27].Output, 1.0f);
  for (int i = 0; i < (*net)[27].LinkCount; ++i)
    EXPECT_TRUE(std::isfinite((*net)[27].Weights[static_cast<std::size_t>(i)]));
}

// Each computed neuron sees just its bias of 0.05 and puts out tanh(0.05), which is above zero.
// All six motor bits are therefore 1, which reads as move 7 and turn 3.
TEST(BrainStep, EmptyGenotypeMovesSevenAndTurnsThree) {
  auto net = BiasOnlyBrain();
  float senses[kSenseValues] = {};
  const BrainDecision decision = BrainStep(*net, senses, 1, kJuvenilePeriod);
  EXPECT_EQ(decision.MoveCode, 7);
  EXPECT_EQ(decision.TurnCode, 3);
  EXPECT_EQ((*net)[100].Output, static_cast<float>(std::tanh(static_cast<double>(0.05f))));
}

struct MotorRow {
  const char* name;
  // In the order of motor neurons 251 to 256: two turn bits, the rest bit, then three move bits,
  // each group with its highest bit first.
  std::array<int, 6> bits;
  int move;
  int turn;
};

class MotorDecisionTest : public ::testing::TestWithParam<MotorRow> {};

TEST_P(MotorDecisionTest, GivesMoveAndTurnCodes) {
  const BrainDecision decision = MotorDecision(GetParam().bits);
  EXPECT_EQ(decision.MoveCode, GetParam().move);
  EXPECT_EQ(decision.TurnCode, GetParam().turn);
}

// Bits 1, 0 turn by 2, and move bits 0, 1, 0 give move 2. The rest bit gives code 8 only when the
// move bits are all 0, and otherwise has no effect.
INSTANTIATE_TEST_SUITE_P(Bits, MotorDecisionTest,
                         ::testing::Values(MotorRow{"AllZeroMovesLeft", {0, 0, 0, 0, 0, 0}, 0, 0},
                                           MotorRow{"RestBitAlone", {0, 0, 1, 0, 0, 0}, 8, 0},
                                           MotorRow{"RestBitWithMove", {0, 0, 1, 0, 1, 0}, 2, 0},
                                           MotorRow{"MoveFour", {0, 0, 0, 1, 0, 0}, 4, 0},
                                           MotorRow{"MoveOne", {0, 0, 0, 0, 0, 1}, 1, 0},
                                           MotorRow{"TurnTwo", {1, 0, 0, 0, 0, 0}, 0, 2},
                                           MotorRow{"TurnOne", {0, 1, 0, 0, 0, 0}, 0, 1},
                                           MotorRow{"AllOne", {1, 1, 1, 1, 1, 1}, 7, 3}),
                         testing::RowName());

// A bit is 1 only for an output above zero, however small: 1e-30 counts, while 0 and -0.5 do not.
TEST(ReadMotorOutputs, ExactlyZeroGivesBitZero) {
  auto net = AllocateNeuronNet();
  for (int k = 251; k <= 256; ++k) (*net)[k].Output = 0.0f;
  (*net)[253].Output = 1e-30f;
  (*net)[254].Output = -0.5f;
  EXPECT_EQ(ReadMotorOutputs(*net), (std::array<int, 6>{0, 0, 1, 0, 0, 0}));
}

// The rate is 0.0075 * exp(-step / 100) but not below 0.0015. Step 160 gives about 0.001514, and
// step 161 would give about 0.001499, so the floor starts there.
TEST(JuvenileLearningRate, FallsToItsFloor) {
  EXPECT_DOUBLE_EQ(JuvenileLearningRate(1), 0.0075 * std::exp(-0.01));
  EXPECT_DOUBLE_EQ(JuvenileLearningRate(100), 0.0075 * std::exp(-1.0));
  EXPECT_GT(JuvenileLearningRate(160), 0.0015);
  EXPECT_EQ(JuvenileLearningRate(161), 0.0015);
  EXPECT_EQ(JuvenileLearningRate(5000), 0.0015);
}

// Neuron 27 gets a juvenile and an adult connection from sense 1; both learn until step 500.
class LearningSwitchTest : public ::testing::Test {
 protected:
  // Slot 0 of neuron 27 is the bias, slot 1 the juvenile link from sense 1 and slot 2 the adult
  // link from sense 2. All three weights start at 0.05 and all senses are 1.
  void SetUp() override {
    net = BiasOnlyBrain();
    AddConnection(*net, 27, 1, 0, false);
    AddConnection(*net, 27, 2, 100, false);
    for (float& v : senses) v = 1.0f;
  }
  float Weight(int i) const { return (*net)[27].Weights[static_cast<std::size_t>(i)]; }

  std::unique_ptr<NeuronNet> net;
  float senses[kSenseValues];
};

struct SwitchRow {
  const char* name;
  int step;
  bool juvenile_learns;
};

class LearningSwitchStepTest : public LearningSwitchTest,
                               public ::testing::WithParamInterface<SwitchRow> {};

TEST_P(LearningSwitchStepTest, JuvenileWeightsLearnUntilStep500) {
  // The rows for steps 500 and 501 sit on either side of this limit and would test nothing special
  // with another period.
  ASSERT_EQ(kJuvenilePeriod, 500);
  // The step number is simply passed in, so a single call can test step 8000 without the steps
  // before it.
  BrainStep(*net, senses, GetParam().step, kJuvenilePeriod);
  EXPECT_EQ(Weight(1) != 0.05f, GetParam().juvenile_learns);
  EXPECT_NE(Weight(2), 0.05f);  // adult learning goes on
}

INSTANTIATE_TEST_SUITE_P(Steps, LearningSwitchStepTest,
                         ::testing::Values(SwitchRow{"Step1", 1, true},
                                           SwitchRow{"Step500", 500, true},
                                           SwitchRow{"Step501", 501, false},
                                           SwitchRow{"Step8000", 8000, false}),
                         testing::RowName());

TEST_F(LearningSwitchTest, OjaUpdateUsesThisStepsOutputs) {
  // Read before the step, because learning changes the weight in place.
  const double w = Weight(1);
  BrainStep(*net, senses, 1, kJuvenilePeriod);
  const double y = (*net)[27].Output;
  const double eta = JuvenileLearningRate(1);
  // The 1.0 is the output of sense 1. The three links of 0.05 sum to 0.15, so y is about 0.149,
  // and with a rate of about 0.0074 the weight rises from 0.05 to about 0.0511.
  EXPECT_EQ(Weight(1), static_cast<float>(w + eta * y * (1.0 - y * w)));
}

TEST_F(LearningSwitchTest, HardConnectionsNeverLearn) {
  AddConnection(*net, 27, 3, -6, false);
  // 600 steps run past the end of the juvenile period, so the hard weight is checked on both sides
  // of the switch.
  for (int step = 1; step <= 600; ++step) BrainStep(*net, senses, step, kJuvenilePeriod);
  EXPECT_EQ(Weight(3), -0.6f);
}

// In the first step the neuron still reads its own output as 0 and gives tanh(1), about 0.762. The
// second step adds half of that: tanh(1.381), about 0.881.
TEST(PropagateNetwork, SelfConnectionSeesThePreviousStep) {
  auto net = AllocateNeuronNet();
  // FinishStandardBrain is left out, so there are no bias links and the sums consist of the added
  // connections alone.
  ResetNeurons(*net, BiasNeuron);
  AddConnection(*net, 30, 30, 5, false);
  AddConnection(*net, 30, 1, 10, false);
  float senses[kSenseValues] = {};
  senses[0] = 1.0f;
  PropagateNetwork(*net, senses);
  const float first = (*net)[30].Output;
  EXPECT_EQ(first, static_cast<float>(std::tanh(1.0)));
  PropagateNetwork(*net, senses);
  EXPECT_EQ((*net)[30].Output, static_cast<float>(std::tanh(1.0 + 0.5 * first)));
}

TEST(PropagateNetwork, LowerNeuronIsSeenThisStepHigherOneLastStep) {
  auto net = AllocateNeuronNet();
  ResetNeurons(*net, BiasNeuron);
  AddConnection(*net, 28, 1, 10, false);   // 28 follows sense 1
  AddConnection(*net, 29, 28, 10, false);  // 29 sees 28 of this step
  AddConnection(*net, 27, 28, 10, false);  // 27 sees 28 of the previous step
  float senses[kSenseValues] = {};
  senses[0] = 1.0f;
  PropagateNetwork(*net, senses);
  // Neuron 27 is recomputed before 28 and still reads the 0 that the reset left there.
  EXPECT_EQ((*net)[27].Output, 0.0f);
  EXPECT_EQ((*net)[29].Output,
            static_cast<float>(std::tanh(static_cast<double>((*net)[28].Output))));
}

// The link from the bias would push neuron 5 upwards, but its output is taken straight from
// senses[4].
TEST(PropagateNetwork, ConnectionsIntoSensorsHaveNoEffect) {
  auto net = BiasOnlyBrain();
  AddConnection(*net, 5, 257, 10, true);
  float senses[kSenseValues] = {};
  senses[4] = -1.0f;
  PropagateNetwork(*net, senses);
  EXPECT_EQ((*net)[5].Output, -1.0f);
}

}  // namespace
}  // namespace ravlox

namespace ravlox {
namespace {

// PropagateNetwork sums a lone brain's neurons two at a time; its outputs must be, bit for
// bit, those of UpdateNeuron for 27..256 one after another, also where neuron k + 1 reads
// neuron k (early, late or not at all), itself or neurons not yet recomputed.
TEST(PropagateNetworkTest, GivesWhatUpdateNeuronGivesInOrder) {
  Random random(11);
  for (int trial = 0; trial < 20; ++trial) {
    auto paired = AllocateNeuronNet();
    ResetNeurons(*paired, BiasNeuron);
    for (int k = kFirstComputedNeuron; k <= NeuronCount; ++k) {
      const int links = random.Below(40);
      // the link from the neuron before, at a place of its own in the list, or none
      const int previous_at = random.Below(links + 2);
      for (int i = 0; i < links; ++i) {
        // Sources run from 1 to 257 and may repeat, so the lists also hold inputs, the neuron
        // itself, later neurons and the bias.
        const int source = i == previous_at ? k - 1 : 1 + random.Below(BiasNeuron);
        AddConnection(*paired, k, source, random.Below(201) - 100, source == BiasNeuron);
      }
    }
    float senses[kSenseValues];
    for (float& sense : senses) sense = static_cast<float>(random.Below(2001) - 1000) / 1000.0f;
    // Copied before the first step, so both brains start from the same links and outputs.
    auto sequential = std::make_unique<NeuronNet>(*paired);
    // Several steps are needed because links to later neurons read the outputs of the step before,
    // which are all 0 at first.
    for (int step = 0; step < 3; ++step) {
      PropagateNetwork(*paired, senses);
      // UpdateNeuron is called directly here, so the test must set the sensors itself, both in the
      // neurons and in the outputs array.
      for (int k = 1; k <= kSensorNeurons; ++k) {
        (*sequential)[k].Output = senses[k - 1];
        sequential->outputs[static_cast<std::size_t>(k)] = senses[k - 1];
      }
      // Brings the array up to the outputs of the step before, bias included, ahead of any update.
      // Doing this after the updates had begun would mix values of two steps.
      for (int k = kFirstComputedNeuron; k <= BiasNeuron; ++k)
        sequential->outputs[static_cast<std::size_t>(k)] = (*sequential)[k].Output;
      for (int k = kFirstComputedNeuron; k <= NeuronCount; ++k) UpdateNeuron(*sequential, k);
      // Comparing bit patterns also tells 0.0 from -0.0, which a comparison of floats would treat
      // as equal.
      for (int k = 1; k <= BiasNeuron; ++k)
        ASSERT_EQ(std::bit_cast<std::uint32_t>((*paired)[k].Output),
                  std::bit_cast<std::uint32_t>((*sequential)[k].Output))
            << "trial " << trial << ", step " << step << ", neuron " << k;
    }
  }
}

}  // namespace
}  // namespace ravlox
