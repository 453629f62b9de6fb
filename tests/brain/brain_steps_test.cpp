#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include "brain/matrix_development.h"
#include "brain/network_update.h"
#include "brain/neuron_net.h"
#include "platform/random.h"
#include "settings/world_options.h"

namespace ravlox {
namespace {

// the built-in juvenile period of the settings
const int kJuvenilePeriod = RunParametersRecord{}.JuvenilePeriod;

// A brain whose neuron k has `links(random)` links from random neurons, of every kind.
template <class Links>
std::unique_ptr<NeuronNet> BrainOfLinks(std::uint64_t seed, Links links) {
  Random random(seed);
  auto net = AllocateNeuronNet();
  ResetNeurons(*net, BiasNeuron);
  constexpr int kValues[] = {0, 100, -10, -3, 4, 10};
  for (int k = 1; k <= NeuronCount; ++k) {
    const int count = links(random);
    for (int i = 0; i < count; ++i)
      AddConnection(*net, k, random.Below(NeuronCount) + 1, kValues[random.Below(6)], false);
  }
  FinishStandardBrain(*net);
  return net;
}

// A brain whose neurons have from none to all their links, so that brains stepped together
// have lists of unlike lengths.
std::unique_ptr<NeuronNet> RandomBrain(std::uint64_t seed) {
  return BrainOfLinks(seed, [](Random& random) {
    return random.Below(4) == 0 ? random.Below(NeuronCount + 1) : random.Below(40);
  });
}

// bit for bit, so that a NaN or a -0 where the other has 0 counts as a difference
bool SameBits(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

bool SameState(const NeuronNet& a, const NeuronNet& b) {
  for (int k = 1; k <= BiasNeuron; ++k) {
    const Neuron& x = a[k];
    const Neuron& y = b[k];
    if (!SameBits(x.Output, y.Output)) return false;
    for (std::size_t i = 0; i < x.Weights.size(); ++i)
      if (!SameBits(x.Weights[i], y.Weights[i])) return false;
  }
  return true;
}

// One step of brains stepped together: brain g takes row g of fresh random senses and is at
// step `step + 37 g`, so that lives of unlike ages share a group.
struct GroupStep {
  NeuronNet* nets[kMaxBrainGroup];
  const float* rows[kMaxBrainGroup];
  int steps[kMaxBrainGroup];
  BrainDecision decisions[kMaxBrainGroup];

  GroupStep(const std::vector<std::unique_ptr<NeuronNet>>& brains, std::vector<float>& senses,
            Random& random, int step) {
    for (float& v : senses) v = random.Below(2) ? 1.0f : -1.0f;
    const int count = static_cast<int>(brains.size());
    for (int g = 0; g < count; ++g) {
      nets[g] = brains[static_cast<std::size_t>(g)].get();
      rows[g] = &senses[static_cast<std::size_t>(g) * kSenseValues];
      steps[g] = step + 37 * g;
    }
    BrainSteps(nets, rows, steps, decisions, count, kJuvenilePeriod);
  }
};

class BrainStepsTest : public ::testing::TestWithParam<int> {};

TEST_P(BrainStepsTest, EachBrainEndsBitForBitAsSteppedAlone) {
  const int count = GetParam();
  std::vector<std::unique_ptr<NeuronNet>> together, alone;
  for (int g = 0; g < count; ++g) {
    together.push_back(RandomBrain(static_cast<std::uint64_t>(g) + 11));
    alone.push_back(std::make_unique<NeuronNet>(*together.back()));
  }
  Random random(5);
  std::vector<float> senses(static_cast<std::size_t>(kSenseValues) * kMaxBrainGroup);
  // past the juvenile period, so that both learning passes run; lives of unlike ages
  for (int step = 1; step <= 560; ++step) {
    const GroupStep group(together, senses, random, step);
    for (int g = 0; g < count; ++g) {
      const BrainDecision one = BrainStep(*alone[static_cast<std::size_t>(g)], group.rows[g],
                                          group.steps[g], kJuvenilePeriod);
      ASSERT_EQ(group.decisions[g].MoveCode, one.MoveCode) << "brain " << g << " step " << step;
      ASSERT_EQ(group.decisions[g].TurnCode, one.TurnCode) << "brain " << g << " step " << step;
    }
  }
  for (int g = 0; g < count; ++g)
    EXPECT_TRUE(
        SameState(*together[static_cast<std::size_t>(g)], *alone[static_cast<std::size_t>(g)]))
        << "brain " << g;
}

INSTANTIATE_TEST_SUITE_P(GroupSizes, BrainStepsTest, ::testing::Values(1, 2, 3, 4));

// A brain of few links per neuron, many of them from neurons after it, so that most neurons
// lie off the motors' paths and a path runs through links read a step late.
std::unique_ptr<NeuronNet> SparseBrain(std::uint64_t seed) {
  return BrainOfLinks(seed, [](Random& random) { return random.Below(3); });
}

class MotorPathsTest : public ::testing::TestWithParam<int> {};

// Brains stepping only their motors' paths, in groups, decide as whole brains stepped
// alone, and their motor neurons' outputs are the same bit for bit.
TEST_P(MotorPathsTest, DecideAsTheWholeBrainSteppedAlone) {
  const int count = GetParam();
  for (std::uint64_t trial = 0; trial < 8; ++trial) {
    std::vector<std::unique_ptr<NeuronNet>> pruned, whole;
    for (int g = 0; g < count; ++g) {
      whole.push_back(SparseBrain(100 * trial + static_cast<std::uint64_t>(g)));
      pruned.push_back(std::make_unique<NeuronNet>(*whole.back()));
      pruned.back()->KeepMotorPathsOnly();
    }
    Random random(trial);
    std::vector<float> senses(static_cast<std::size_t>(kSenseValues) * kMaxBrainGroup);
    for (int step = 1; step <= 560; ++step) {
      const GroupStep group(pruned, senses, random, step);
      for (int g = 0; g < count; ++g) {
        NeuronNet& alone = *whole[static_cast<std::size_t>(g)];
        const BrainDecision one = BrainStep(alone, group.rows[g], group.steps[g], kJuvenilePeriod);
        ASSERT_EQ(group.decisions[g].MoveCode, one.MoveCode) << "brain " << g << " step " << step;
        ASSERT_EQ(group.decisions[g].TurnCode, one.TurnCode) << "brain " << g << " step " << step;
        for (int k = kFirstMotorNeuron; k <= NeuronCount; ++k)
          ASSERT_TRUE(SameBits((*group.nets[g])[k].Output, alone[k].Output))
              << "brain " << g << " step " << step << " neuron " << k;
      }
    }
    // else the pruning was not tried
    for (int g = 0; g < count; ++g) {
      EXPECT_GT(pruned[static_cast<std::size_t>(g)]->computed_count, 6);
      EXPECT_LT(pruned[static_cast<std::size_t>(g)]->computed_count, 200);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(GroupSizes, MotorPathsTest, ::testing::Values(1, 2, 3, 4));

}  // namespace
}  // namespace ravlox
