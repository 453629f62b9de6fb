// Cost of one world build per layout.

#include <benchmark/benchmark.h>

#include <memory>

#include "platform/random.h"
#include "tests/support/recording_window.h"
#include "world/world_builders.h"
#include "world/world_grid.h"

namespace ravlox {
namespace {

// The grid and the generator are set up once, outside the timed loop, so every build runs over the
// grid the previous one left and the generator is not reseeded in between.
template <void (*Build)(WorldGridRecord&, Random&)>
void BM_Build(benchmark::State& state) {
  auto grid = std::make_unique<WorldGridRecord>();
  Random random(1);
  for (auto _ : state) {
    Build(*grid, random);
    // Reading one cell through DoNotOptimize gives the build a visible use, so the compiler cannot
    // drop it.
    benchmark::DoNotOptimize(grid->At(50, 40).Kind);
  }
}
BENCHMARK(BM_Build<BuildDefaultWorld>)->Name("BuildDefaultWorld");
BENCHMARK(BM_Build<BuildRoundedBarriersWorld>)->Name("BuildRoundedBarriersWorld");
BENCHMARK(BM_Build<BuildPacmanWorld>)->Name("BuildPacmanWorld");

template <bool (*Build)(WorldGridRecord&, Random&, ProgressWindow&)>
void BM_BuildMaze(benchmark::State& state) {
  auto grid = std::make_unique<WorldGridRecord>();
  testing::RecordingWindow window;
  Random random(1);
  int failures = 0;
  for (auto _ : state) failures += Build(*grid, random, window) ? 0 : 1;
  // kAvgIterations divides the total by the iteration count, so 3 false returns in 1000 builds
  // show as 0.003.
  state.counters["gave_up"] = benchmark::Counter(failures, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BuildMaze<BuildMaze1World>)->Name("BuildMaze1World")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildMaze<BuildMaze2World>)->Name("BuildMaze2World")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ravlox

BENCHMARK_MAIN();
