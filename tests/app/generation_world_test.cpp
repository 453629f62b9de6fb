// The world of a generation: a maze that gives up is built again only when it leaves no
// free start cell.

#include "app/generation_world.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/random.h"
#include "support/recording_window.h"
#include "world/world_builders.h"
#include "world/world_grid.h"

namespace ravlox {
namespace {

int Barriers(const WorldGridRecord& grid) {
  int count = 0;
  for (int x = 1; x <= kPlayfieldWidth; ++x)
    for (int y = 1; y <= kPlayfieldHeight; ++y) count += grid.At(x, y).Kind == CellBarrier;
  return count;
}

TEST(GenerationWorldTest, AMaze2ThatGivesUpIsTheOpenFieldItLeaves) {
  testing::RecordingWindow window;
  auto grid = std::make_unique<WorldGridRecord>();
  Random random(280);
  ASSERT_FALSE(BuildMaze2World(*grid, random, window)) << "seed 280 no longer gives up";
  grid->StartClearance = 4;  // what an earlier Maze2 left
  ASSERT_TRUE(BuildGenerationWorld(*grid, window, "Maze2", 280));
  EXPECT_EQ(Barriers(*grid), 0);
  EXPECT_EQ(grid->StartClearance, kInitialStartClearance);
}

TEST(GenerationWorldTest, AMaze1ThatGivesUpIsBuiltAgain) {
  testing::RecordingWindow window;
  auto grid = std::make_unique<WorldGridRecord>();
  std::uint64_t seed = 1;
  for (;; ++seed) {
    Random random(seed);
    if (!BuildMaze1World(*grid, random, window)) break;
    ASSERT_LT(seed, 1000u) << "no Maze1 build gives up";
  }
  ASSERT_TRUE(BuildGenerationWorld(*grid, window, "Maze1", seed));
  EXPECT_LT(Barriers(*grid), kPlayfieldWidth * kPlayfieldHeight);
  EXPECT_EQ(grid->StartClearance, 1);
}

}  // namespace
}  // namespace ravlox
