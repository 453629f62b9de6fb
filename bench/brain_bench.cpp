// Brain speed: developing a 240-section Matrix population file next to reading its bytes,
// on one thread and on every core as the evaluation develops them, and one brain step for a
// typical and a dense network.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "brain/matrix_development.h"
#include "brain/network_update.h"
#include "brain/neuron_net.h"
#include "brain/section_search.h"
#include "genetics/random_genes.h"
#include "platform/files.h"
#include "platform/mapped_file.h"
#include "platform/parallel_for.h"
#include "platform/random.h"
#include "platform/text_reader.h"
#include "platform/text_writer.h"
#include "settings/world_options.h"

namespace ravlox {
namespace {

// the built-in juvenile period of the settings
const int kJuvenilePeriod = RunParametersRecord{}.JuvenilePeriod;

int RandomValue(Random& random) {
  const int r = random.Below(100);
  if (r < 20) return 100;
  if (r < 40) return 0;
  return HardWeight(random);
}

// A creator-layout Matrix population: 10 % connection flags, values of every kind.
class MatrixPopulationFixture {
 public:
  MatrixPopulationFixture() {
    std::string pattern = "/tmp/ravlox_brain_benchXXXXXX";
    if (!mkdtemp(pattern.data())) throw FileError(pattern, "cannot create the folder");
    folder_ = pattern;
    path_ = folder_ + "/bench.npf";
    Random random(1);
    TextWriter out(path_);
    out.WriteLine("[Main]");
    out.WriteLine("PopulationName=bench");
    out.WriteLine("PopulationGeneration=0");
    out.WriteLine("GeneticAlphabetType=Matrix");
    out.EndLine();
    for (int n = 1; n <= 240; ++n) {
      out.WriteLine(SectionHeader(n));
      out.WriteLine("256");
      for (int e = 0; e < 65536; ++e) {
        out.WriteInt(random.Chance(10) ? 1 : 0);
        out.Write("  ");
        out.WriteInt(RandomValue(random));
        out.EndLine();
      }
      out.WriteLine("-1  -1");
      for (int k = 1; k <= 26; ++k) {
        out.WriteInt(k);
        out.EndLine();
      }
      out.WriteLine("-1");
      for (int k = 251; k <= 256; ++k) {
        out.WriteInt(k);
        out.EndLine();
      }
      out.WriteLine("-1");
    }
    out.Close();
    size_ = static_cast<long>(ReadWholeFile(path_).size());
  }
  ~MatrixPopulationFixture() {
    std::remove(path_.c_str());
    ::rmdir(folder_.c_str());
  }
  const std::string& Path() const { return path_; }
  long Size() const { return size_; }

 private:
  std::string folder_;
  std::string path_;
  long size_ = 0;
};

const MatrixPopulationFixture& Population() {
  static const MatrixPopulationFixture fixture;
  return fixture;
}

// The bytes of the file in large reads, touched once: the floor for any parser.
long ReadRaw(const std::string& path) {
  static std::vector<char> buffer(1 << 18);
  const int fd = ::open(path.c_str(), O_RDONLY);
  long sum = 0;
  for (;;) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i) sum += buffer[static_cast<std::size_t>(i)] == '\n';
  }
  ::close(fd);
  return sum;
}

void DevelopAll(const std::string& path, NeuronNet& net) {
  TextReader population(path);
  for (int n = 1; n <= 240; ++n) DevelopMatrixBrain(net, population, n);
}

double Seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

void BM_ReadMatrixPopulationRaw(benchmark::State& state) {
  const auto& fixture = Population();
  for (auto _ : state) benchmark::DoNotOptimize(ReadRaw(fixture.Path()));
  state.SetBytesProcessed(state.iterations() * fixture.Size());
}
BENCHMARK(BM_ReadMatrixPopulationRaw)->Unit(benchmark::kMillisecond);

void BM_DevelopMatrixPopulation(benchmark::State& state) {
  const auto& fixture = Population();
  auto net = AllocateNeuronNet();
  for (auto _ : state) {
    DevelopAll(fixture.Path(), *net);
    benchmark::DoNotOptimize(net->neurons[100].LinkCount);
  }
  state.SetBytesProcessed(state.iterations() * fixture.Size());
  state.counters["sections"] = benchmark::Counter(240.0 * static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DevelopMatrixPopulation)->Unit(benchmark::kMillisecond);

// Both in the same iteration, so the ratio compares like with like.
void BM_DevelopToReadRatio(benchmark::State& state) {
  const auto& fixture = Population();
  auto net = AllocateNeuronNet();
  double read_seconds = 0, develop_seconds = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(ReadRaw(fixture.Path()));
    const auto t1 = std::chrono::steady_clock::now();
    DevelopAll(fixture.Path(), *net);
    const auto t2 = std::chrono::steady_clock::now();
    read_seconds += Seconds(t1 - t0);
    develop_seconds += Seconds(t2 - t1);
  }
  const double mb =
      static_cast<double>(fixture.Size()) * static_cast<double>(state.iterations()) / 1e6;
  state.counters["raw_MB/s"] = mb / read_seconds;
  state.counters["develop_MB/s"] = mb / develop_seconds;
  state.counters["develop/raw"] = read_seconds / develop_seconds;
  state.counters["ms/section"] =
      develop_seconds * 1e3 / (240.0 * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_DevelopToReadRatio)->Unit(benchmark::kMillisecond)->Iterations(3);

// Each section's start, as the evaluation finds them: the line holding header n after the
// line of header n - 1.
std::vector<std::size_t> SectionStarts(std::string_view text) {
  std::vector<std::size_t> starts;
  std::size_t pos = 0;
  for (int n = 1; n <= 240; ++n) {
    pos = text.find(SectionHeader(n), pos);
    starts.push_back(text.rfind('\n', pos) + 1);
  }
  return starts;
}

// The whole file mapped once, then the sections developed by one worker per core, each from
// its own section of the text in memory.
void DevelopAllOnThreads(const std::string& path) {
  // mapped, as the evaluation maps the population file
  const MappedFile file(path);
  const std::string_view text = file.Text();
  const std::vector<std::size_t> starts = SectionStarts(text);
  std::atomic<int> next{1};
  std::vector<std::thread> workers;
  const int cores = AvailableCores();
  for (int t = 0; t < cores; ++t) {
    workers.emplace_back([&] {
      auto net = AllocateNeuronNet();
      for (int n = next++; n <= 240; n = next++) {
        TextReader section(text.substr(starts[static_cast<std::size_t>(n - 1)]), path);
        DevelopMatrixBrain(*net, section, n);
      }
    });
  }
  for (std::thread& w : workers) w.join();
}

void BM_DevelopOnThreadsToReadRatio(benchmark::State& state) {
  const auto& fixture = Population();
  double read_seconds = 0, develop_seconds = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(ReadRaw(fixture.Path()));
    const auto t1 = std::chrono::steady_clock::now();
    DevelopAllOnThreads(fixture.Path());
    const auto t2 = std::chrono::steady_clock::now();
    read_seconds += Seconds(t1 - t0);
    develop_seconds += Seconds(t2 - t1);
  }
  const double mb =
      static_cast<double>(fixture.Size()) * static_cast<double>(state.iterations()) / 1e6;
  state.counters["threads"] = AvailableCores();
  state.counters["raw_MB/s"] = mb / read_seconds;
  state.counters["develop_MB/s"] = mb / develop_seconds;
  state.counters["develop/raw"] = read_seconds / develop_seconds;
}
BENCHMARK(BM_DevelopOnThreadsToReadRatio)->Unit(benchmark::kMillisecond)->Iterations(3);

// A brain with connection chance `percent` among neurons 1..256, values of every kind.
std::unique_ptr<NeuronNet> RandomBrain(int percent) {
  Random random(2);
  auto net = AllocateNeuronNet();
  ResetNeurons(*net, BiasNeuron);
  for (int t = 1; t <= NeuronCount; ++t) {
    for (int s = 1; s <= NeuronCount; ++s) {
      if (random.Below(100) < percent) AddConnection(*net, t, s, RandomValue(random), false);
    }
  }
  FinishStandardBrain(*net);
  return net;
}

void BM_BrainStep(benchmark::State& state) {
  auto net = RandomBrain(static_cast<int>(state.range(0)));
  Random random(3);
  float senses[kSenseValues];
  for (float& v : senses) v = random.Chance(50) ? 1.0f : -1.0f;
  int step = 0;
  for (auto _ : state) {
    // a whole life's steps, so both learning passes are measured in their share
    step = step % RunParametersRecord{}.Lifetime + 1;
    benchmark::DoNotOptimize(BrainStep(*net, senses, step, kJuvenilePeriod));
  }
  state.counters["connectivity_%"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_BrainStep)->Arg(10)->Arg(100)->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace ravlox

BENCHMARK_MAIN();
