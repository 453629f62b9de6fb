// The brain step on networks of a real population, in ns per connection-step, next to a
// minimal reference kernel (flat arrays, the same summation order and formula) on the same
// networks in the same run. The networks are grown from the Matrix population file named by
// RAVLOX_BENCH_POPULATION (bench/generation.sh passes an evolved one); without it, from a
// fresh AllRandom population made with the built-in settings.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "brain/matrix_development.h"
#include "brain/network_update.h"
#include "brain/neuron_net.h"
#include "genetics/initial_population.h"
#include "genetics/population_values.h"
#include "platform/random.h"
#include "platform/text_reader.h"
#include "settings/world_options.h"
#include "tests/support/recording_window.h"

namespace ravlox {
namespace {

// the built-in juvenile period of the settings
const int kJuvenilePeriod = RunParametersRecord{}.JuvenilePeriod;

constexpr int kNetworks = 12;
constexpr int kStepsPerNetwork = 1500;  // juvenile and adult learning both in their share

// The reference: every computed neuron's links in one flat block, outputs in one array, the
// learning links of each pass as flat lists of (link, neuron).
class ReferenceKernel {
 public:
  // Copies outputs, weights and sources out of the net, so later steps of either kernel cannot
  // change the other's state.
  explicit ReferenceKernel(const NeuronNet& net) {
    // The bias output is set only here. Step writes neurons up to NeuronCount, so links from the
    // bias keep reading this value.
    for (int k = 1; k <= BiasNeuron; ++k) out_[k] = net[k].Output;
    for (int k = kFirstComputedNeuron; k <= BiasNeuron; ++k) {
      // Neuron k owns links begin_[k] up to, but not including, begin_[k + 1]. Link counts of 3, 0
      // and 2 give starts 0, 3 and 3, so a neuron without links gets an empty range.
      begin_[k] = static_cast<int>(weights_.size());
      for (int i = 0; i < net[k].LinkCount; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        const char kind = net[k].LinkKinds[slot];
        const int link = static_cast<int>(weights_.size());
        // An 'a' link goes on both lists because it learns in both periods, a 'j' link only on the
        // juvenile one. Links of other kinds are on neither, so their weights stay fixed.
        if (kind == 'j' || kind == 'a') juvenile_.push_back({link, k});
        if (kind == 'a') adult_.push_back({link, k});
        weights_.push_back(net[k].Weights[slot]);
        sources_.push_back(net[k].Sources[slot]);
      }
    }
    // Closes the last block, so that begin_[k + 1] is valid for the last neuron too.
    begin_[BiasNeuron + 1] = static_cast<int>(weights_.size());
  }

  // Updates outputs in place in ascending order: a link from a lower-numbered computed neuron
  // carries this step's output, one from the neuron itself or a higher number the previous step's.
  // Changing the order changes the network's behaviour.
  int Step(const float* senses, int step) {
    for (int k = 1; k <= kSensorNeurons; ++k) out_[k] = senses[k - 1];
    const float* w = weights_.data();
    const int* src = sources_.data();
    for (int k = kFirstComputedNeuron; k <= NeuronCount; ++k) {
      // Summed in double and in link order; floating-point addition in another order can round
      // differently and in time flip a motor bit.
      double s = 0.0;
      for (int i = begin_[k]; i < begin_[k + 1]; ++i)
        s = s + static_cast<double>(w[i]) * static_cast<double>(out_[src[i]]);
      double t;
      // Beyond 20 the tanh rounds to 1 or -1 as a float anyway, and the cut keeps exp from
      // overflowing, which would give infinity over infinity. Inside it, s = 0.5 gives e = 2.718
      // and t = 0.462.
      if (s >= 20.0) {
        t = 1.0;
      } else if (s <= -20.0) {
        t = -1.0;
      } else {
        const double e = std::exp(2.0 * s);
        t = (e - 1.0) / (e + 1.0);
      }
      out_[k] = static_cast<float>(t);
    }
    int bits = 0;
    // The first motor neuron ends in the highest bit: outputs 0.3, -0.2, 0.9 build 1, 2, 5. An
    // output of exactly 0 counts as a 0 bit.
    for (int k = kFirstMotorNeuron; k <= NeuronCount; ++k) bits = 2 * bits + (out_[k] > 0.0f);
    const bool juvenile = step <= kJuvenilePeriod;
    const double eta = juvenile ? JuvenileLearningRate(step) : kAdultLearningRate;
    // Runs after all outputs are final, so both ends of a link use this step's values. The y * wl
    // term holds the weight back: with x = y = 1 a weight of 0.5 moves by eta * 0.5, and a weight
    // of 1 stays.
    for (const Learner& l : juvenile ? juvenile_ : adult_) {
      const double y = out_[l.neuron];
      const double x = out_[sources_[static_cast<std::size_t>(l.link)]];
      const double wl = weights_[static_cast<std::size_t>(l.link)];
      weights_[static_cast<std::size_t>(l.link)] = static_cast<float>(wl + eta * y * (x - y * wl));
    }
    return bits;
  }

 private:
  struct Learner {
    int link;
    int neuron;
  };
  float out_[BiasNeuron + 1] = {};
  int begin_[BiasNeuron + 2] = {};
  std::vector<float> weights_;
  std::vector<int> sources_;
  std::vector<Learner> juvenile_, adult_;
};

// Packs the bits exactly as ReferenceKernel::Step does, so the two integers can be compared
// directly.
int MotorBits(const NeuronNet& net) {
  int bits = 0;
  for (int k = kFirstMotorNeuron; k <= NeuronCount; ++k) bits = 2 * bits + (net[k].Output > 0.0f);
  return bits;
}

struct Networks {
  std::vector<std::unique_ptr<NeuronNet>> nets;
  double links_per_neuron = 0;
  std::string source;
};

// Grown once, on the first call, and shared afterwards as const; stepping changes outputs and
// weights, so callers must step a copy.
const Networks& BenchNetworks() {
  static const Networks networks = [] {
    Networks made;
    std::string path;
    std::filesystem::path folder;
    if (const char* given = std::getenv("RAVLOX_BENCH_POPULATION")) {
      path = given;
      made.source = path;
    } else {
      // A writable array, since mkdtemp replaces the X characters in place.
      char name[] = "/tmp/ravlox-step-bench-XXXXXX";
      folder = ::mkdtemp(name);
      std::filesystem::create_directories(folder / "_temp");
      WorldOptionsRecord options;
      options.GeneticAlphabetType = "Matrix";
      PopulationValuesRecord population;
      population.PopulationName = "bench";
      population.PopulationFolder = folder.string() + "/";
      population.PopulationFile = population.PopulationFolder + "bench.npf";
      testing::RecordingWindow window;
      Random random(1);
      CreateAllRandomMatrixPopulation(options, population, window, random);
      path = population.PopulationFile;
      made.source = "a new AllRandom population";
    }
    TextReader population(path);
    long links = 0;
    for (int n = 1; n <= kNetworks; ++n) {
      auto net = AllocateNeuronNet();
      DevelopMatrixBrain(*net, population, n);
      for (int k = kFirstComputedNeuron; k <= NeuronCount; ++k) links += (*net)[k].LinkCount;
      made.nets.push_back(std::move(net));
    }
    made.links_per_neuron =
        static_cast<double>(links) / (kNetworks * (NeuronCount - kSensorNeurons));
    // The folder is set only for a population made here, so a file named by the environment is
    // left alone.
    if (!folder.empty()) std::filesystem::remove_all(folder);
    return made;
  }();
  return networks;
}

using Clock = std::chrono::steady_clock;

void BM_BrainStepToReference(benchmark::State& state) {
  const Networks& networks = BenchNetworks();
  double step_seconds = 0, reference_seconds = 0;
  long connection_steps = 0, differing_steps = 0;
  for (auto _ : state) {
    for (const auto& original : networks.nets) {
      // Fresh copies for each iteration, so learning always starts from the grown weights.
      auto net = std::make_unique<NeuronNet>(*original);
      ReferenceKernel reference(*original);
      long links = 0;
      for (int k = kFirstComputedNeuron; k <= NeuronCount; ++k) links += (*net)[k].LinkCount;
      std::vector<float> senses(static_cast<std::size_t>(kSenseValues) * kStepsPerNetwork);
      // Seeded anew for every network, so all get the same senses, each -1, 0 or 1.
      Random random(3);
      for (float& v : senses) v = static_cast<float>(random.Below(3) - 1);
      std::vector<int> bits(kStepsPerNetwork);
      const Clock::time_point t0 = Clock::now();
      for (int step = 1; step <= kStepsPerNetwork; ++step) {
        BrainStep(*net, &senses[static_cast<std::size_t>(step - 1) * kSenseValues], step,
                  kJuvenilePeriod);
        // Kept inside the timed loop because the reference packs its motor bits within Step as
        // well.
        bits[static_cast<std::size_t>(step - 1)] = MotorBits(*net);
      }
      const Clock::time_point t1 = Clock::now();
      for (int step = 1; step <= kStepsPerNetwork; ++step) {
        const int b =
            reference.Step(&senses[static_cast<std::size_t>(step - 1) * kSenseValues], step);
        // Only the signs of the motor outputs are compared, so small differences in outputs or
        // weights go unnoticed until they flip a bit.
        differing_steps += b != bits[static_cast<std::size_t>(step - 1)];
      }
      const Clock::time_point t2 = Clock::now();
      step_seconds += std::chrono::duration<double>(t1 - t0).count();
      reference_seconds += std::chrono::duration<double>(t2 - t1).count();
      connection_steps += links * kStepsPerNetwork;
    }
  }
  const double n = static_cast<double>(connection_steps);
  state.counters["links/neuron"] = networks.links_per_neuron;
  state.counters["step_ns/conn"] = step_seconds * 1e9 / n;
  state.counters["ref_ns/conn"] = reference_seconds * 1e9 / n;
  // Above 1 means BrainStep took longer than the reference.
  state.counters["ratio"] = step_seconds / reference_seconds;
  state.counters["differing_steps"] = static_cast<double>(differing_steps);
  state.SetLabel(networks.source);
}
BENCHMARK(BM_BrainStepToReference)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace ravlox

BENCHMARK_MAIN();
