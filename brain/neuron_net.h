#pragma once
// NeuronNet: the 257 neuron records of the one brain, and AddConnection.

#include <array>
#include <cstdint>
#include <memory>

namespace ravlox {

constexpr int NeuronCount = 256;                          // neurons a genotype describes
constexpr int BiasNeuron = NeuronCount + 1;               // 257: constant output 1.0
constexpr int kSensorNeurons = 26;                        // 1..26
constexpr int kFirstComputedNeuron = kSensorNeurons + 1;  // 27
constexpr int kFirstMotorNeuron = 251;                    // 251..256
constexpr int kMaxLinks = NeuronCount + 1;                // every genotype source plus the bias
static_assert(kFirstMotorNeuron + 5 == NeuronCount);

struct Neuron {
  char Role = 'h';  // 'i' sensor input, 'o' motor output, 'h' hidden
  // connection i (1..LinkCount) is entry i-1 of the three parallel arrays
  std::array<float, kMaxLinks> Weights{};
  std::array<char, kMaxLinks> LinkKinds{};  // 'h' hard, 'j' juvenile, 'a' adult learning
  std::array<std::int32_t, kMaxLinks> Sources{};
  std::int32_t LinkCount = 0;
  float Output = 0.0f;
};

// The learning connections of neurons 27..257, slot numbers grouped by neuron, so that a
// learning pass visits only the links it changes: neuron k's are slots[begin[k]..begin[k+1]).
struct LearningLinks {
  static constexpr int kMaxSlots = (BiasNeuron - kSensorNeurons) * kMaxLinks;
  std::array<std::int32_t, BiasNeuron + 2> begin{};
  std::array<std::uint16_t, kMaxSlots> slots{};
};

// Neurons numbered 1..257; entry 0 is unused. Allocated once per run and reused.
struct NeuronNet {
  std::array<Neuron, BiasNeuron + 1> neurons;

  // What the brain step keeps beside the records. AddConnection and ResetNeurons mark the
  // links changed; code that edits LinkKinds, Sources or LinkCount by hand calls
  // MarkLinksChanged.
  std::uint64_t links_version = 1;
  std::uint64_t indexed_version = 0;
  LearningLinks juvenile;  // kinds 'j' and 'a'
  LearningLinks adult;     // kind 'a'
  // The neurons a step recomputes and lets learn, in increasing order: computed[0] to
  // computed[computed_count - 1]. Neurons 27..256 (and the learning of 257), or with
  // motor_paths_only those alone from which a chain of links leads to a motor neuron: no
  // other can change a decision, so a life that keeps only its decisions skips them.
  bool motor_paths_only = false;
  std::int16_t computed_count = 0;
  std::array<std::int16_t, NeuronCount> computed{};
  // for computed[j], its first link from computed[j - 1] (LinkCount where there is none): up
  // to there its sum does not wait for the one before it in the same step
  std::array<std::int16_t, NeuronCount> independent_links{};
  // every neuron's Output in one block, for gathering the sources of a sum; widened once
  // here rather than at each of the links that read it
  alignas(64) std::array<double, BiasNeuron + 1> outputs{};

  Neuron& operator[](int k) { return neurons[static_cast<std::size_t>(k)]; }
  const Neuron& operator[](int k) const { return neurons[static_cast<std::size_t>(k)]; }
  void MarkLinksChanged() { ++links_version; }
  // From the next step on, only the neurons on the motors' paths are kept up to date.
  void KeepMotorPathsOnly() {
    motor_paths_only = true;
    MarkLinksChanged();
  }
};

std::unique_ptr<NeuronNet> AllocateNeuronNet();

// Adds an incoming connection to `target` from `source` (both 1..257). Refused silently
// when the source is already connected, or when the target holds 256 connections (257
// with allowBiasSlot). Value 0 gives kind 'j' and 100 kind 'a', both weight 0.05; any
// other value v a hard connection 'h' of weight v / 10.
void AddConnection(NeuronNet& net, int target, int source, int value, bool allowBiasSlot);

// Output 0, LinkCount 0 and Role 'h' for neurons 1..count.
void ResetNeurons(NeuronNet& net, int count);

}  // namespace ravlox
