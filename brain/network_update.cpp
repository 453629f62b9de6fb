#include "brain/network_update.h"

#include <algorithm>
#include <cmath>

#include "brain/neuron_net.h"
#include "settings/world_options.h"

namespace ravlox {

namespace {

using NeuronFlags = std::array<bool, BiasNeuron + 1>;

void IndexLinks(NeuronNet& net, LearningLinks& links, const NeuronFlags& learned,
                bool (*selected)(char)) {
  std::int32_t n = 0;
  for (int k = kFirstComputedNeuron; k <= BiasNeuron; ++k) {
    links.begin[static_cast<std::size_t>(k)] = n;
    if (!learned[static_cast<std::size_t>(k)]) continue;
    const Neuron& neuron = net[k];
    for (int i = 0; i < neuron.LinkCount; ++i) {
      if (selected(neuron.LinkKinds[static_cast<std::size_t>(i)]))
        links.slots[static_cast<std::size_t>(n++)] = static_cast<std::uint16_t>(i);
    }
  }
  links.begin[BiasNeuron + 1] = n;
}

// The neurons the step visits: all of them, or those a motor neuron reaches back to along
// the links (sensors and the bias are never recomputed, so the search stops at them).
NeuronFlags LearnedNeurons(NeuronNet& net) {
  NeuronFlags learned{};
  if (!net.motor_paths_only) {
    for (int k = kFirstComputedNeuron; k <= BiasNeuron; ++k)
      learned[static_cast<std::size_t>(k)] = true;
    return learned;
  }
  std::array<int, NeuronCount> pending;
  int count = 0;
  for (int k = kFirstMotorNeuron; k <= NeuronCount; ++k) {
    learned[static_cast<std::size_t>(k)] = true;
    pending[static_cast<std::size_t>(count++)] = k;
  }
  while (count > 0) {
    const Neuron& neuron = net[pending[static_cast<std::size_t>(--count)]];
    for (int i = 0; i < neuron.LinkCount; ++i) {
      const int source = neuron.Sources[static_cast<std::size_t>(i)];
      if (source < kFirstComputedNeuron || source > NeuronCount ||
          learned[static_cast<std::size_t>(source)])
        continue;
      learned[static_cast<std::size_t>(source)] = true;
      pending[static_cast<std::size_t>(count++)] = source;
    }
  }
  return learned;
}

void IndexComputedNeurons(NeuronNet& net, const NeuronFlags& learned) {
  int n = 0;
  for (int k = kFirstComputedNeuron; k <= NeuronCount; ++k) {
    if (!learned[static_cast<std::size_t>(k)]) continue;
    const Neuron& neuron = net[k];
    int i = 0;
    if (n > 0) {
      const int before = net.computed[static_cast<std::size_t>(n - 1)];
      while (i < neuron.LinkCount && neuron.Sources[static_cast<std::size_t>(i)] != before) ++i;
    } else {
      i = neuron.LinkCount;
    }
    net.computed[static_cast<std::size_t>(n)] = static_cast<std::int16_t>(k);
    net.independent_links[static_cast<std::size_t>(n++)] = static_cast<std::int16_t>(i);
  }
  net.computed_count = static_cast<std::int16_t>(n);
}

void EnsureLinkIndex(NeuronNet& net) {
  if (net.indexed_version == net.links_version) return;
  const NeuronFlags learned = LearnedNeurons(net);
  IndexLinks(net, net.juvenile, learned, [](char kind) { return kind == 'j' || kind == 'a'; });
  IndexLinks(net, net.adult, learned, [](char kind) { return kind == 'a'; });
  IndexComputedNeurons(net, learned);
  net.indexed_version = net.links_version;
}

// All the records' outputs into the block the sums and the learning gather from.
void LoadOutputs(NeuronNet& net) {
  for (int k = 1; k <= BiasNeuron; ++k) net.outputs[static_cast<std::size_t>(k)] = net[k].Output;
}

// The records' outputs into the block for the neurons a step reads before it writes them:
// the computed ones (read a step late by those before them) and the bias. The senses are
// written over neurons 1..26 by the propagation itself, and no other neuron is read.
void LoadComputedOutputs(NeuronNet& net) {
  for (int j = 0; j < net.computed_count; ++j) {
    const int k = net.computed[static_cast<std::size_t>(j)];
    net.outputs[static_cast<std::size_t>(k)] = net[k].Output;
  }
  net.outputs[BiasNeuron] = net[BiasNeuron].Output;
}

// w + (eta y)(x - y w) for the indexed connections of neuron k.
void LearnNeuron(NeuronNet& net, int k, double eta, const LearningLinks& links) {
  const std::int32_t first = links.begin[static_cast<std::size_t>(k)];
  const std::int32_t last = links.begin[static_cast<std::size_t>(k) + 1];
  if (first == last) return;
  const double* out = net.outputs.data();
  const std::uint16_t* slots = links.slots.data();
  Neuron& neuron = net[k];
  float* weights = neuron.Weights.data();
  const std::int32_t* sources = neuron.Sources.data();
  const double y = out[k];
  const double rate = eta * y;
  for (std::int32_t j = first; j < last; ++j) {
    const std::uint16_t i = slots[j];
    const double x = out[sources[i]];
    const double w = weights[i];
    weights[i] = static_cast<float>(w + rate * (x - y * w));
  }
}

// Only the computed neurons and the bias have indexed connections; each update reads the
// block and writes its own weight alone, so the order of the neurons is free.
void LearnOja(NeuronNet& net, double eta, const LearningLinks& links) {
  for (int j = 0; j < net.computed_count; ++j)
    LearnNeuron(net, net.computed[static_cast<std::size_t>(j)], eta, links);
  LearnNeuron(net, BiasNeuron, eta, links);
}

// UpdateNeuron of the j-th computed neuron of each of G brains; the shared part of their
// link lists is summed in lockstep, the rest of each list alone, every sum in its own link
// order.
template <int G>
void UpdateNeurons(NeuronNet* const nets[], int j) {
  constexpr auto kLanes = static_cast<std::size_t>(G);
  const double* out[kLanes];
  const float* weights[kLanes];
  const std::int32_t* sources[kLanes];
  int neurons[kLanes];
  int counts[kLanes];
  double s[kLanes];
  int common = kMaxLinks;
#pragma GCC unroll 4
  for (int g = 0; g < G; ++g) {
    neurons[g] = nets[g]->computed[static_cast<std::size_t>(j)];
    const Neuron& neuron = (*nets[g])[neurons[g]];
    out[g] = nets[g]->outputs.data();
    weights[g] = neuron.Weights.data();
    sources[g] = neuron.Sources.data();
    counts[g] = neuron.LinkCount;
    s[g] = 0.0;
    if (counts[g] < common) common = counts[g];
  }
  for (int i = 0; i < common; ++i) {
    // unrolled, so that the sums stay in registers
#pragma GCC unroll 4
    for (int g = 0; g < G; ++g)
      s[g] = s[g] + static_cast<double>(weights[g][i]) * out[g][sources[g][i]];
  }
  for (int g = 0; g < G; ++g) {
    for (int i = common; i < counts[g]; ++i)
      s[g] = s[g] + static_cast<double>(weights[g][i]) * out[g][sources[g][i]];
    const float y = static_cast<float>(NeuronTanh(s[g]));
    nets[g]->outputs[static_cast<std::size_t>(neurons[g])] = y;
    (*nets[g])[neurons[g]].Output = y;
  }
}

// UpdateNeuron of the computed neurons j and j + 1 of one brain, a before b. A lone sum
// waits on each addition before the next; the two are interleaved while neither needs the
// other: b needs a's new output only from its first link from a on. Each sum keeps its own
// link order, so the outputs are those of one neuron after the other.
void UpdateNeuronPair(NeuronNet& net, int j) {
  double* out = net.outputs.data();
  const int ka = net.computed[static_cast<std::size_t>(j)];
  const int kb = net.computed[static_cast<std::size_t>(j) + 1];
  Neuron& a = net[ka];
  Neuron& b = net[kb];
  const float* wa = a.Weights.data();
  const std::int32_t* from_a = a.Sources.data();
  const float* wb = b.Weights.data();
  const std::int32_t* from_b = b.Sources.data();
  const int count_a = a.LinkCount;
  const int count_b = b.LinkCount;
  const int together =
      std::min<int>(count_a, net.independent_links[static_cast<std::size_t>(j) + 1]);
  double sa = 0.0;
  double sb = 0.0;
  int i = 0;
  for (; i < together; ++i) {
    sa = sa + static_cast<double>(wa[i]) * out[from_a[i]];
    sb = sb + static_cast<double>(wb[i]) * out[from_b[i]];
  }
  for (int n = i; n < count_a; ++n) sa = sa + static_cast<double>(wa[n]) * out[from_a[n]];
  const float ya = static_cast<float>(NeuronTanh(sa));
  out[ka] = ya;
  a.Output = ya;
  for (int n = i; n < count_b; ++n) sb = sb + static_cast<double>(wb[n]) * out[from_b[n]];
  const float yb = static_cast<float>(NeuronTanh(sb));
  out[kb] = yb;
  b.Output = yb;
}

// The computed neurons of one brain from the j-th on, two at a time.
void PropagateFrom(NeuronNet& net, int j) {
  const int count = net.computed_count;
  for (; j + 1 < count; j += 2) UpdateNeuronPair(net, j);
  if (j < count) UpdateNeuron(net, net.computed[static_cast<std::size_t>(j)]);
}

void PropagateOne(NeuronNet& net) {
  EnsureLinkIndex(net);
  PropagateFrom(net, 0);
}

// G brains' computed neurons side by side while each has one, then the rest of each alone.
template <int G>
void PropagateNetworks(NeuronNet* const nets[]) {
  int common = NeuronCount;
  for (int g = 0; g < G; ++g) {
    EnsureLinkIndex(*nets[g]);
    common = std::min<int>(common, nets[g]->computed_count);
  }
  for (int j = 0; j < common; ++j) UpdateNeurons<G>(nets, j);
  for (int g = 0; g < G; ++g) PropagateFrom(*nets[g], common);
}

void LoadSenses(NeuronNet& net, const float senses[kSenseValues]) {
  EnsureLinkIndex(net);
  // outputs may have been set on the records since the last step
  LoadComputedOutputs(net);
  for (int k = 1; k <= kSensorNeurons; ++k) {
    net.outputs[static_cast<std::size_t>(k)] = senses[k - 1];
    net[k].Output = senses[k - 1];
  }
}

// The learning of a step, whose propagation has left the block in step with the records
// for every neuron the learning reads.
void Learn(NeuronNet& net, int step, int juvenile_period) {
  if (step <= juvenile_period) {
    LearnOja(net, JuvenileLearningRate(step), net.juvenile);
  } else {
    LearnOja(net, kAdultLearningRate, net.adult);
  }
}

}  // namespace

double NeuronTanh(double s) {
  // from |s| = 20 on e^(2s) is beyond 2^53 (or below 2^-53), so the formula rounds to
  // exactly +-1; the clamp also keeps an overflowing e^(2s) from giving NaN
  if (s >= 20.0) return 1.0;
  if (s <= -20.0) return -1.0;
  const double e = std::exp(2.0 * s);
  return (e - 1.0) / (e + 1.0);
}

void UpdateNeuron(NeuronNet& net, int k) {
  // the sources are gathered from the outputs block, which PropagateNetwork keeps in step
  // with the records
  const double* out = net.outputs.data();
  Neuron& neuron = net[k];
  const float* weights = neuron.Weights.data();
  const std::int32_t* sources = neuron.Sources.data();
  const int count = neuron.LinkCount;
  double s = 0.0;
  for (int i = 0; i < count; ++i) s = s + static_cast<double>(weights[i]) * out[sources[i]];
  const float y = static_cast<float>(NeuronTanh(s));
  net.outputs[static_cast<std::size_t>(k)] = y;
  neuron.Output = y;
}

void PropagateNetwork(NeuronNet& net, const float senses[kSenseValues]) {
  LoadSenses(net, senses);
  PropagateOne(net);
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
  EnsureLinkIndex(net);
  LoadOutputs(net);
  LearnOja(net, JuvenileLearningRate(step), net.juvenile);
}

void ApplyAdultLearning(NeuronNet& net) {
  EnsureLinkIndex(net);
  LoadOutputs(net);
  LearnOja(net, kAdultLearningRate, net.adult);
}

BrainDecision BrainStep(NeuronNet& net, const float senses[kSenseValues], int step,
                        int juvenile_period) {
  PropagateNetwork(net, senses);
  const std::array<int, 6> bits = ReadMotorOutputs(net);
  Learn(net, step, juvenile_period);
  return MotorDecision(bits);
}

void BrainSteps(NeuronNet* const nets[], const float* const senses[], const int steps[],
                BrainDecision decisions[], int count, int juvenile_period) {
  for (int g = 0; g < count; ++g) LoadSenses(*nets[g], senses[g]);
  switch (count) {
    case 1:
      PropagateOne(*nets[0]);
      break;
    case 2:
      PropagateNetworks<2>(nets);
      break;
    case 3:
      PropagateNetworks<3>(nets);
      break;
    default:
      PropagateNetworks<kMaxBrainGroup>(nets);
      break;
  }
  for (int g = 0; g < count; ++g) {
    const std::array<int, 6> bits = ReadMotorOutputs(*nets[g]);
    Learn(*nets[g], steps[g], juvenile_period);
    decisions[g] = MotorDecision(bits);
  }
}

}  // namespace ravlox
