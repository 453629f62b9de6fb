#pragma once
// The world of one generation, built from a seed of its own so that a replay can build
// the same layout again.

#include <cstdint>
#include <string>

namespace ravlox {

class MainWindow;
struct WorldGridRecord;

// A maze that gives up leaves no start cell; so many builds in a row never all fail
// unless the layout cannot hold an animat at all.
constexpr int kMaxWorldBuilds = 100;

// Builds the layout of `world_type` into the grid from one stream seeded with
// `world_seed`, again and again until it has a free start cell; false when no build in
// kMaxWorldBuilds had one.
bool BuildGenerationWorld(WorldGridRecord& grid, MainWindow& window, const std::string& world_type,
                          std::uint64_t world_seed);

}  // namespace ravlox
