#pragma once
// The world of one generation, built from a seed of its own so that a replay can build
// the same layout again.

#include <cstdint>
#include <string>

namespace ravlox {

class MainWindow;
struct WorldGridRecord;

// Only a world without a free start cell is built again: a Maze1 that gave up (all
// barrier). A Maze2 that gave up is the open field it leaves, and the generation lives in
// it. So many builds in a row never all fail unless the layout cannot hold an animat.
constexpr int kMaxWorldBuilds = 100;

// Builds the layout of `world_type` into the grid from one stream seeded with
// `world_seed`, again and again until it has a free start cell; false when no build in
// kMaxWorldBuilds had one. A maze that gives up keeps the grid's StartClearance, which is
// set to kInitialStartClearance first, so that the world depends on the seed alone, not
// on what the process built before (a replay, a run resumed after a kill).
bool BuildGenerationWorld(WorldGridRecord& grid, MainWindow& window, const std::string& world_type,
                          std::uint64_t world_seed);

}  // namespace ravlox
