// Creating a 240-animat AllRandom Matrix population and breeding one generation from it, in
// MB/s of text written next to a raw write of the same number of bytes in the same run.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "brain/animat_record.h"
#include "genetics/breeding.h"
#include "genetics/genotype_files.h"
#include "genetics/initial_population.h"
#include "genetics/population_values.h"
#include "platform/random.h"
#include "platform/text_reader.h"
#include "settings/world_options.h"
#include "tests/support/recording_window.h"

namespace ravlox {
namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) {
  return std::chrono::duration<double>(Clock::now() - from).count();
}

// A population folder under /tmp, removed when the program ends.
struct BenchFolder {
  std::filesystem::path path;
  WorldOptionsRecord options;  // the settings of the bench's population
  PopulationValuesRecord population;
  BenchFolder() {
    char name[] = "/tmp/ravlox-genetics-bench-XXXXXX";
    path = ::mkdtemp(name);
    std::filesystem::create_directories(path / "_temp");
    options.GeneticAlphabetType = "Matrix";
    population.PopulationName = "bench";
    population.PopulationFolder = path.string() + "/";
    population.PopulationFile = population.PopulationFolder + "bench.npf";
    population.PopulationWorkCopy = TempFolder(population) + "bench.npf";
  }
  ~BenchFolder() { std::filesystem::remove_all(path); }
};

BenchFolder& Folder() {
  static BenchFolder folder;
  return folder;
}

// Seconds to write `bytes` bytes with plain 1 MiB write calls.
double RawWriteSeconds(std::uintmax_t bytes) {
  const std::string path = (Folder().path / "raw.bin").string();
  std::vector<char> block(1 << 20, 'x');
  const Clock::time_point start = Clock::now();
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  for (std::uintmax_t left = bytes; left > 0;) {
    const std::size_t n = left < block.size() ? static_cast<std::size_t>(left) : block.size();
    if (::write(fd, block.data(), n) != static_cast<ssize_t>(n)) std::abort();
    left -= n;
  }
  ::close(fd);
  const double seconds = Seconds(start);
  std::filesystem::remove(path);
  return seconds;
}

void Report(benchmark::State& state, std::uintmax_t bytes, double text_seconds) {
  const double raw_seconds = RawWriteSeconds(bytes);
  const double mb = static_cast<double>(bytes) / 1e6;
  state.counters["MB"] = mb;
  state.counters["text_MB/s"] = mb / text_seconds;
  state.counters["raw_MB/s"] = mb / raw_seconds;
  state.counters["ratio"] = raw_seconds / text_seconds;
}

void CreatePopulation() {
  testing::RecordingWindow window;
  Random random(1);
  CreateAllRandomMatrixPopulation(Folder().options, Folder().population, window, random);
}

void BM_CreateAllRandomMatrixPopulation(benchmark::State& state) {
  Folder();
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    CreatePopulation();
    const double seconds = Seconds(start);
    Report(state, std::filesystem::file_size(Folder().population.PopulationFile), seconds);
  }
}
BENCHMARK(BM_CreateAllRandomMatrixPopulation)->Iterations(1)->Unit(benchmark::kSecond);

// The text written is the bred population file; breeding also writes each child through the
// child and mutation work files and into its next-generation genotype file.
void BM_BreedMatrixGeneration(benchmark::State& state) {
  Folder();
  if (!std::filesystem::exists(Folder().population.PopulationFile)) CreatePopulation();
  {
    TextReader population(Folder().population.PopulationFile);
    for (int n = 1; n <= kAnimats; ++n)
      ExtractAnimatGenotype(population, GenotypeFile(Folder().population, n), n);
  }
  AnimatRecordTable animats;
  for (int n = 1; n <= kAnimats; ++n) animats[n].FoodEaten = (n * 37) % 101;
  testing::RecordingWindow window;
  Random random(2);
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    BreedNewGeneration({Folder().options, RunParametersRecord{}, Folder().population, 1}, animats,
                       window, random);
    const double seconds = Seconds(start);
    Report(state, std::filesystem::file_size(Folder().population.PopulationWorkCopy), seconds);
  }
}
BENCHMARK(BM_BreedMatrixGeneration)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace ravlox

BENCHMARK_MAIN();
