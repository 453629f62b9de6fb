#include "brain/network_update.h"

#include <cmath>

#include "brain/neuron_net.h"
#include "settings/world_options.h"

namespace ravlox {

namespace {

// w + (eta y)(x - y w) for the connections whose kind the pass selects.
template <typename Selected>
void LearnOja(NeuronNet& net, double eta, Selected selected) {
  for (int k = kFirstComputedNeuron; k <= BiasNeuron; ++k) {
    Neuron& neuron = net[k];
    const double y = neuron.Output;
    const double rate = eta * y;
    for (int i = 0; i < neuron.LinkCount; ++i) {
      const auto slot = static_cast<std::size_t>(i);
      if (!selected(neuron.LinkKinds[slot])) continue;
      const double x = net[neuron.Sources[slot]].Output;
      const double w = neuron.Weights[slot];
      neuron.Weights[slot] = static_cast<float>(w + rate * (x - y * w));
    }
  }
}

}  // namespace

double NeuronTanh(double s) {
  const double e = std::exp(2.0 * s);
  if (std::isinf(e)) return 1.0;
  return (e - 1.0) / (e + 1.0);
}

void UpdateNeuron(NeuronNet& net, int k) {
  Neuron& neuron = net[k];
  double s = 0.0;
  for (int i = 0; i < neuron.LinkCount; ++i) {
    const auto slot = static_cast<std::size_t>(i);
    s = s + static_cast<double>(neuron.Weights[slot]) *
                static_cast<double>(net[neuron.Sources[slot]].Output);
  }
  neuron.Output = static_cast<float>(NeuronTanh(s));
}

void PropagateNetwork(NeuronNet& net, const float senses[kSenseValues]) {
  for (int k = 1; k <= kSensorNeurons; ++k) net[k].Output = senses[k - 1];
  for (int k = kFirstComputedNeuron; k <= NeuronCount; ++k) UpdateNeuron(net, k);
}

std::array<int, 6> ReadMotorOutputs(const NeuronNet& net) {
  std::array<int, 6> bits{};
  for (int k = 1; k <= 6; ++k) bits[static_cast<std::size_t>(k - 1)] = net[250 + k].Output > 0.0f;
  return bits;
}

BrainDecision MotorDecision(const std::array<int, 6>& bits) {
  BrainDecision decision;
  decision.MoveCode = 4 * bits[3] + 2 * bits[4] + bits[5];
  if (bits[2] == 1 && decision.MoveCode == 0) decision.MoveCode = 8;
  decision.TurnCode = 2 * bits[0] + bits[1];
  return decision;
}

double JuvenileLearningRate(int step) {
  const double rate = 0.0075 * std::exp(-static_cast<double>(step) / 100.0);
  return rate < 0.0015 ? 0.0015 : rate;
}

void ApplyJuvenileLearning(NeuronNet& net, int step) {
  LearnOja(net, JuvenileLearningRate(step), [](char kind) { return kind == 'j' || kind == 'a'; });
}

void ApplyAdultLearning(NeuronNet& net) {
  LearnOja(net, kAdultLearningRate, [](char kind) { return kind == 'a'; });
}

BrainDecision BrainStep(NeuronNet& net, const float senses[kSenseValues], int step) {
  PropagateNetwork(net, senses);
  const std::array<int, 6> bits = ReadMotorOutputs(net);
  if (step <= WorldOptions.JuvenilePeriod) {
    ApplyJuvenileLearning(net, step);
  } else {
    ApplyAdultLearning(net);
  }
  return MotorDecision(bits);
}

}  // namespace ravlox
