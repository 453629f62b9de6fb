/*
 * Compares the text with four names in turn and runs exactly one builder; the void builders fall
 * through to the final true, while the maze branches return directly.
 */
#include "world/world_builders.h"

namespace ravlox {

bool BuildWorld(const std::string& world_type, WorldGridRecord& grid, Random& random,
                ProgressWindow& window) {
  if (world_type == "RoundedBarriers1") {
    BuildRoundedBarriersWorld(grid, random);
  } else if (world_type == "Pac-man1") {
    BuildPacmanWorld(grid, random);
  } else if (world_type == "Maze2") {
    return BuildMaze2World(grid, random, window);
  } else if (world_type == "Maze1") {
    return BuildMaze1World(grid, random, window);
  } else {
    BuildDefaultWorld(grid, random);
  }
  return true;
}

}  // namespace ravlox
