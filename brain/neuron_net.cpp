/*
 * Builds the link lists of a NeuronNet, emptying records or appending one link at a time. Both
 * paths raise links_version, so whatever was derived from the old links can be told to be out of
 * date.
 */
#include "brain/neuron_net.h"

namespace ravlox {

std::unique_ptr<NeuronNet> AllocateNeuronNet() {
  return std::make_unique<NeuronNet>();
}

void AddConnection(NeuronNet& net, int target, int source, int value, bool allowBiasSlot) {
  Neuron& neuron = net[target];
  const int count = neuron.LinkCount;
  for (int i = 0; i < count; ++i) {
    if (neuron.Sources[static_cast<std::size_t>(i)] == source) return;
  }
  // Without allowBiasSlot the last of the 257 entries stays free, so a bias link still fits a
  // neuron fed by 256 sources.
  if (count >= (allowBiasSlot ? NeuronCount + 1 : NeuronCount)) return;
  const auto slot = static_cast<std::size_t>(count);
  neuron.Sources[slot] = source;
  if (value == 0) {
    neuron.Weights[slot] = 0.05f;
    neuron.LinkKinds[slot] = 'j';
  } else if (value == 100) {
    neuron.Weights[slot] = 0.05f;
    neuron.LinkKinds[slot] = 'a';
  } else {
    neuron.Weights[slot] = static_cast<float>(static_cast<double>(value) / 10.0);
    neuron.LinkKinds[slot] = 'h';
  }
  neuron.LinkCount = count + 1;
  net.MarkLinksChanged();
}

void ResetNeurons(NeuronNet& net, int count) {
  for (int k = 1; k <= count; ++k) {
    Neuron& neuron = net[k];
    neuron.Output = 0.0f;
    neuron.LinkCount = 0;
    neuron.Role = 'h';
  }
  net.MarkLinksChanged();
}

}  // namespace ravlox
