// The brain step on recorded lives of a real population (RAVLOX_BENCH_POPULATION, either
// alphabet): a sample of its animats live their lives once, as the evaluation lets them
// live, and their senses are recorded; the lives are then replayed from their grown
// brains, so the juvenile and adult steps come in their real shares. Reported: ns per
// connection-step of one life at a time and of 2 and 4 lives stepped together (with the
// steps whose motor bits differ from the lone life's), and the step's parts apart: the
// sums (dot), tanh and the learning pass.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/animat_brain.h"
#include "app/life.h"
#include "brain/network_update.h"
#include "brain/neuron_net.h"
#include "brain/senses_actions.h"
#include "platform/random.h"
#include "platform/text_reader.h"
#include "settings/genetic_alphabet.h"
#include "settings/ini_file.h"
#include "settings/world_options.h"
#include "tests/support/recording_window.h"
#include "world/world_builders.h"
#include "world/world_grid.h"

namespace ravlox {
namespace {

// the built-in juvenile period of the settings
const int kJuvenilePeriod = RunParametersRecord{}.JuvenilePeriod;

constexpr int kSampleEvery = 10;  // animats 5, 15, ..., 235

struct RecordedLife {
  std::unique_ptr<NeuronNet> grown;  // the brain as development left it
  std::vector<float> senses;         // kSenseValues per step
  int steps = 0;
  long links = 0;           // links of the computed neurons
  long juvenile_links = 0;  // links the juvenile pass changes
  long adult_links = 0;     // links the adult pass changes
};

struct Recording {
  std::vector<RecordedLife> lives;
  std::string source;
};

long CountLinks(const NeuronNet& net, bool (*selected)(char)) {
  long n = 0;
  for (int k = kFirstComputedNeuron; k <= NeuronCount; ++k) {
    for (int i = 0; i < net[k].LinkCount; ++i)
      n += selected(net[k].LinkKinds[static_cast<std::size_t>(i)]);
  }
  return n;
}

const Recording& Lives() {
  static const Recording recording = [] {
    Recording made;
    const char* given = std::getenv("RAVLOX_BENCH_POPULATION");
    if (!given) return made;
    made.source = given;
    const std::string alphabet =
        IniFile::LoadSection(given, "Main").ReadText("Main", "GeneticAlphabetType", "");
    WorldOptionsRecord options;
    testing::RecordingWindow window;
    auto world = std::make_unique<WorldGridRecord>();
    Random world_random(1);
    BuildWorld(options.WorldType, *world, world_random, window);
    auto grid = std::make_unique<WorldGridRecord>();
    auto records = std::make_unique<AnimatRecordTable>();
    auto net = AllocateNeuronNet();
    TextReader population(given);
    for (int n = 1; n <= kAnimats; ++n) {
      DevelopAnimatBrain(*net, population, n, GeneticAlphabetOrMatrix(alphabet), "",
                         LsysWorkFiles::kSkip);
      if (n % kSampleEvery != kSampleEvery / 2) continue;
      RecordedLife life;
      life.grown = std::make_unique<NeuronNet>(*net);
      life.links = CountLinks(*net, [](char) { return true; });
      life.juvenile_links = CountLinks(*net, [](char k) { return k == 'j' || k == 'a'; });
      life.adult_links = CountLinks(*net, [](char k) { return k == 'a'; });
      *grid = *world;
      AnimatRecord& animat = (*records)[n];
      animat = AnimatRecord{};
      animat.Number = static_cast<std::uint16_t>(n);
      Random random(static_cast<std::uint64_t>(n) * 7919);
      LayFood(RunParametersRecord{}, *grid, random);
      PlaceAtStart(*grid, animat, random);
      // the life as the evaluation steps it, its senses kept
      while (LifeGoesOn(RunParametersRecord{}, animat, life.steps)) {
        ++life.steps;
        life.senses.resize(static_cast<std::size_t>(life.steps) * kSenseValues);
        float* senses = &life.senses[static_cast<std::size_t>(life.steps - 1) * kSenseValues];
        ReadSenses(*grid, animat.X, animat.Y, animat.Heading, senses);
        StepAnimat(*grid, *records, n, *net, life.steps, kJuvenilePeriod);
      }
      made.lives.push_back(std::move(life));
    }
    return made;
  }();
  return recording;
}

int MotorBits(const NeuronNet& net) {
  int bits = 0;
  for (int k = kFirstMotorNeuron; k <= NeuronCount; ++k) bits = 2 * bits + (net[k].Output > 0.0f);
  return bits;
}

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

// Replays lives [first, first + count) side by side; a life that ends leaves the group.
// Adds the motor bits of every step to `bits` (life by life) and returns the seconds.
double ReplayGroup(const Recording& r, std::size_t first, int count,
                   std::vector<std::vector<int>>& bits) {
  std::vector<std::unique_ptr<NeuronNet>> nets;
  for (int g = 0; g < count; ++g)
    nets.push_back(
        std::make_unique<NeuronNet>(*r.lives[first + static_cast<std::size_t>(g)].grown));
  int longest = 0;
  for (int g = 0; g < count; ++g)
    longest = std::max(longest, r.lives[first + static_cast<std::size_t>(g)].steps);
  const Clock::time_point t0 = Clock::now();
  for (int step = 1; step <= longest; ++step) {
    NeuronNet* group[kMaxBrainGroup];
    const float* senses[kMaxBrainGroup];
    int steps[kMaxBrainGroup];
    int lives[kMaxBrainGroup];
    int n = 0;
    for (int g = 0; g < count; ++g) {
      const RecordedLife& life = r.lives[first + static_cast<std::size_t>(g)];
      if (step > life.steps) continue;
      group[n] = nets[static_cast<std::size_t>(g)].get();
      senses[n] = &life.senses[static_cast<std::size_t>(step - 1) * kSenseValues];
      steps[n] = step;
      lives[n++] = g;
    }
    BrainDecision decisions[kMaxBrainGroup];
    BrainSteps(group, senses, steps, decisions, n, kJuvenilePeriod);
    for (int g = 0; g < n; ++g)
      bits[first + static_cast<std::size_t>(lives[g])].push_back(MotorBits(*group[g]));
  }
  return Seconds(t0, Clock::now());
}

// Each run of four lives replayed alone, in pairs and as four in turn, so that a change of
// the machine's speed falls on all three alike.
void ReplayAll(const Recording& r, std::vector<std::vector<int>> bits[3], double seconds[3]) {
  for (int m = 0; m < 3; ++m) bits[m].assign(r.lives.size(), {});
  constexpr int kGroups[3] = {1, 2, kMaxBrainGroup};
  for (std::size_t chunk = 0; chunk < r.lives.size(); chunk += kMaxBrainGroup) {
    const std::size_t end = std::min(r.lives.size(), chunk + kMaxBrainGroup);
    for (int m = 0; m < 3; ++m) {
      for (std::size_t first = chunk; first < end; first += static_cast<std::size_t>(kGroups[m])) {
        const int count =
            static_cast<int>(std::min(static_cast<std::size_t>(kGroups[m]), end - first));
        seconds[m] += ReplayGroup(r, first, count, bits[m]);
      }
    }
  }
}

void BM_RecordedLives(benchmark::State& state) {
  const Recording& r = Lives();
  if (r.lives.empty()) {
    state.SkipWithError("set RAVLOX_BENCH_POPULATION to a population file");
    return;
  }
  long steps = 0, juvenile_steps = 0;
  double connection_steps = 0, learning_link_steps = 0, neuron_steps = 0;
  for (const RecordedLife& life : r.lives) {
    const long juvenile = std::min(life.steps, kJuvenilePeriod);
    steps += life.steps;
    juvenile_steps += juvenile;
    connection_steps += static_cast<double>(life.links) * life.steps;
    learning_link_steps +=
        static_cast<double>(life.juvenile_links) * static_cast<double>(juvenile) +
        static_cast<double>(life.adult_links) * static_cast<double>(life.steps - juvenile);
    neuron_steps += static_cast<double>(NeuronCount - kSensorNeurons) * life.steps;
  }
  double one = 0, two = 0, four = 0, propagate = 0, tanh = 0, learn = 0;
  long differing = 0;
  for (auto _ : state) {
    std::vector<std::vector<int>> bits[3];
    double seconds[3] = {};
    ReplayAll(r, bits, seconds);
    one += seconds[0];
    two += seconds[1];
    four += seconds[2];
    for (std::size_t i = 0; i < r.lives.size(); ++i) {
      differing += bits[0][i] != bits[1][i];
      differing += bits[0][i] != bits[2][i];
    }
    // the parts of one step apart; tanh on the arguments that give this step's outputs
    std::vector<double> arguments(static_cast<std::size_t>(NeuronCount - kSensorNeurons));
    double sink = 0;
    for (const RecordedLife& life : r.lives) {
      auto net = std::make_unique<NeuronNet>(*life.grown);
      for (int step = 1; step <= life.steps; ++step) {
        const Clock::time_point t0 = Clock::now();
        PropagateNetwork(*net, &life.senses[static_cast<std::size_t>(step - 1) * kSenseValues]);
        const Clock::time_point t1 = Clock::now();
        if (step <= kJuvenilePeriod)
          ApplyJuvenileLearning(*net, step);
        else
          ApplyAdultLearning(*net);
        const Clock::time_point t2 = Clock::now();
        for (int k = kFirstComputedNeuron; k <= NeuronCount; ++k) {
          const double y = (*net)[k].Output;
          arguments[static_cast<std::size_t>(k - kFirstComputedNeuron)] = y >= 1.0 ? 20.0
                                                                          : y <= -1.0
                                                                              ? -20.0
                                                                              : std::atanh(y);
        }
        const Clock::time_point t3 = Clock::now();
        for (double s : arguments) sink += NeuronTanh(s);
        const Clock::time_point t4 = Clock::now();
        propagate += Seconds(t0, t1);
        learn += Seconds(t1, t2);
        tanh += Seconds(t3, t4);
      }
    }
    benchmark::DoNotOptimize(sink);
  }
  const double runs = static_cast<double>(state.iterations());
  const double dot = propagate - tanh;
  state.counters["lives"] = static_cast<double>(r.lives.size());
  state.counters["juvenile_share"] =
      static_cast<double>(juvenile_steps) / static_cast<double>(steps);
  state.counters["links/neuron"] = connection_steps / neuron_steps;
  state.counters["1_ns/conn"] = one * 1e9 / (runs * connection_steps);
  state.counters["2_ns/conn"] = two * 1e9 / (runs * connection_steps);
  state.counters["4_ns/conn"] = four * 1e9 / (runs * connection_steps);
  state.counters["speedup_2"] = one / two;
  state.counters["speedup_4"] = one / four;
  state.counters["differing"] = static_cast<double>(differing);
  state.counters["dot_ns/conn"] = dot * 1e9 / (runs * connection_steps);
  state.counters["tanh_ns/neuron"] = tanh * 1e9 / (runs * neuron_steps);
  state.counters["learn_ns/link"] = learn * 1e9 / (runs * learning_link_steps);
  const double parts = dot + tanh + learn;
  state.counters["dot_%"] = 100 * dot / parts;
  state.counters["tanh_%"] = 100 * tanh / parts;
  state.counters["learn_%"] = 100 * learn / parts;
  state.SetLabel(r.source);
}
BENCHMARK(BM_RecordedLives)->Unit(benchmark::kSecond)->Iterations(1);

// Growing all 240 brains of an Lsys population with the four work files written after
// each (as the one-thread evaluation does) and without them (as the workers do), in turn.
void BM_LsysWorkFiles(benchmark::State& state) {
  const char* given = std::getenv("RAVLOX_BENCH_POPULATION");
  if (!given ||
      ParseGeneticAlphabet(
          IniFile::LoadSection(given, "Main").ReadText("Main", "GeneticAlphabetType", "")) !=
          GeneticAlphabet::kLsys) {
    state.SkipWithError("set RAVLOX_BENCH_POPULATION to an Lsys population file");
    return;
  }
  char name[] = "/tmp/ravlox-work-files-XXXXXX";
  const std::string folder = std::string(::mkdtemp(name)) + "/";
  auto net = AllocateNeuronNet();
  double seconds[2] = {};
  for (auto _ : state) {
    for (int pass = 0; pass < 2; ++pass) {
      const LsysWorkFiles files = pass == 0 ? LsysWorkFiles::kWrite : LsysWorkFiles::kSkip;
      TextReader population(given);
      const Clock::time_point t0 = Clock::now();
      for (int n = 1; n <= kAnimats; ++n)
        DevelopAnimatBrain(*net, population, n, GeneticAlphabet::kLsys, folder, files);
      seconds[pass] += Seconds(t0, Clock::now());
    }
  }
  std::filesystem::remove_all(folder);
  const double runs = static_cast<double>(state.iterations());
  state.counters["with_files_s"] = seconds[0] / runs;
  state.counters["without_s"] = seconds[1] / runs;
  state.counters["files_s"] = (seconds[0] - seconds[1]) / runs;
  state.SetLabel(given);
}
BENCHMARK(BM_LsysWorkFiles)->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace
}  // namespace ravlox

BENCHMARK_MAIN();
