/*
 * Retries the world builder on a single random stream that is never reseeded between attempts, so
 * each retry goes on from where the last stopped and the whole sequence follows from the seed.
 */
#include "app/generation_world.h"

#include "app/evaluation.h"
#include "app/main_window.h"
#include "platform/random.h"
#include "world/world_builders.h"
#include "world/world_grid.h"

namespace ravlox {

bool BuildGenerationWorld(WorldGridRecord& grid, MainWindow& window, const std::string& world_type,
                          std::uint64_t world_seed) {
  Random random(world_seed);
  grid.StartClearance = kInitialStartClearance;
  for (int attempt = 0; attempt < kMaxWorldBuilds; ++attempt) {
    BuildWorld(world_type, grid, random, window);
    if (HasFreeStartCell(grid)) return true;
  }
  return false;
}

}  // namespace ravlox
