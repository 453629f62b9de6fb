/*
 * Resets, clears, feeds and probes the shared grid; the barrier margin that ResetGrid lays stands
 * in for edge checks in IsCellFree.
 */
#include "world/world_grid.h"

#include "platform/random.h"

namespace ravlox {

void ResetGrid(WorldGridRecord& grid, int ground_kind) {
  for (auto& column : grid.cells) {
    for (WorldCell& cell : column) cell = WorldCell{CellBarrier, 0, 0};
  }
  for (int x = 1; x <= kPlayfieldWidth; ++x) {
    for (int y = 1; y <= kPlayfieldHeight; ++y) grid.At(x, y).Kind = ground_kind;
  }
}

void ClearFoodAndOccupants(WorldGridRecord& grid) {
  for (auto& column : grid.cells) {
    for (WorldCell& cell : column) {
      cell.Food = 0;
      cell.Occupant = 0;
    }
  }
}

int PlaceFood(WorldGridRecord& grid, int percent, Random& random) {
  int count = 0;
  for (int x = 1; x <= kPlayfieldWidth; ++x) {
    for (int y = 1; y <= kPlayfieldHeight; ++y) {
      WorldCell& cell = grid.At(x, y);
      if (cell.Kind == CellBarrier) continue;
      // Barriers are skipped before the draw, so the layout decides how many random numbers are
      // used.
      if (random.Chance(percent)) {
        cell.Food = 1;
        ++count;
      }
    }
  }
  return count;
}

bool IsCellFree(const WorldGridRecord& grid, int x, int y) {
  if (grid.At(x, y).Kind == CellBarrier) return false;
  const int c = grid.StartClearance;
  // Indices are unchecked: for x = 98 and clearance 4 this reads up to column 102, still within
  // the margin's 105.
  for (int i = x - c; i <= x + c; ++i) {
    for (int j = y - c; j <= y + c; ++j) {
      if (grid.At(i, j).Kind == CellBarrier) return false;
    }
  }
  return true;
}

}  // namespace ravlox
