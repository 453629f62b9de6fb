// A fixed network stepped through the juvenile period and beyond must give, bit for bit,
// the outputs, weights and decisions recorded from the first implementation of the step.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "brain/matrix_development.h"
#include "brain/network_update.h"
#include "brain/neuron_net.h"
#include "genetics/random_genes.h"
#include "platform/random.h"
#include "settings/world_options.h"
#include "support/fingerprint.h"
#include "support/row_name.h"

namespace ravlox {
namespace {

using testing::PrintTo;  // rows print as their names

// the built-in juvenile period of the settings
const int kJuvenilePeriod = RunParametersRecord{}.JuvenilePeriod;

int ConnectionValue(Random& random) {
  const int r = random.Below(100);
  if (r < 20) return 100;
  if (r < 40) return 0;
  return HardWeight(random);
}

// Links of every kind, self-connections and links from higher neurons; the dense one is
// mostly hard and saturates many neurons.
std::unique_ptr<NeuronNet> FixedBrain(int percent, bool hard) {
  Random random(20240611);
  auto net = AllocateNeuronNet();
  ResetNeurons(*net, BiasNeuron);
  for (int t = 1; t <= NeuronCount; ++t) {
    for (int s = 1; s <= NeuronCount; ++s) {
      if (random.Below(100) >= percent) continue;
      const int value = hard && random.Chance(90) ? HardWeight(random) : ConnectionValue(random);
      AddConnection(*net, t, s, value, false);
    }
  }
  FinishStandardBrain(*net);
  return net;
}

std::uint64_t NetFingerprint(const NeuronNet& net) {
  testing::Fingerprint print;
  for (int k = 1; k <= BiasNeuron; ++k) {
    print.AddValue(net[k].Output);
    for (int i = 0; i < net[k].LinkCount; ++i)
      print.AddValue(net[k].Weights[static_cast<std::size_t>(i)]);
  }
  return print.Value();
}

struct GoldenRow {
  const char* name;
  int percent;
  bool hard;
  int steps;
  std::uint64_t net;
  std::uint64_t decisions;
};

class BrainStepGoldenTest : public ::testing::TestWithParam<GoldenRow> {};

TEST_P(BrainStepGoldenTest, MatchesTheRecordedRun) {
  auto net = FixedBrain(GetParam().percent, GetParam().hard);
  Random senses_random(7);
  testing::Fingerprint decisions;
  float senses[kSenseValues];
  for (int step = 1; step <= GetParam().steps; ++step) {
    for (float& v : senses) v = static_cast<float>(senses_random.Below(3) - 1);
    const BrainDecision d = BrainStep(*net, senses, step, kJuvenilePeriod);
    decisions.Add(&d.MoveCode, sizeof d.MoveCode);
    decisions.Add(&d.TurnCode, sizeof d.TurnCode);
  }
  EXPECT_EQ(NetFingerprint(*net), GetParam().net);
  EXPECT_EQ(decisions.Value(), GetParam().decisions);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, BrainStepGoldenTest,
    ::testing::Values(
        GoldenRow{"OneStep", 10, false, 1, 2733315363795914492ull, 5098877678963069302ull},
        GoldenRow{"JuvenilePeriod", 10, false, 500, 1281489419948001330ull,
                  17439258789018280646ull},
        GoldenRow{"IntoAdulthood", 10, false, 700, 1915556010812086108ull, 10194565074321051206ull},
        GoldenRow{"DenseSaturated", 40, true, 520, 15052260397866086810ull,
                  4018561443391004712ull}),
    testing::RowName());

}  // namespace
}  // namespace ravlox
