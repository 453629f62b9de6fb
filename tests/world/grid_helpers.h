#pragma once
// Helpers for the world tests: a grid on the heap, and readings of its cells.

#include <memory>

#include "world/world_grid.h"

namespace ravlox::testing {

inline std::unique_ptr<WorldGridRecord> NewGrid(int ground_kind = CellFree) {
  auto grid = std::make_unique<WorldGridRecord>();
  ResetGrid(*grid, ground_kind);
  return grid;
}

inline bool IsBarrier(const WorldGridRecord& grid, int x, int y) {
  return grid.At(x, y).Kind == CellBarrier;
}

inline bool InPlayfield(int x, int y) {
  return x >= 1 && x <= kPlayfieldWidth && y >= 1 && y <= kPlayfieldHeight;
}

// Number of border cells that are not barriers (0 after any builder).
inline int OpenBorderCells(const WorldGridRecord& grid) {
  int open = 0;
  for (int x = kGridMinX; x <= kGridMaxX; ++x) {
    for (int y = kGridMinY; y <= kGridMaxY; ++y) {
      if (!InPlayfield(x, y) && !IsBarrier(grid, x, y)) ++open;
    }
  }
  return open;
}

inline int PlayfieldBarriers(const WorldGridRecord& grid) {
  int count = 0;
  for (int x = 1; x <= kPlayfieldWidth; ++x) {
    for (int y = 1; y <= kPlayfieldHeight; ++y) count += IsBarrier(grid, x, y) ? 1 : 0;
  }
  return count;
}

inline bool SameKinds(const WorldGridRecord& a, const WorldGridRecord& b) {
  for (int x = kGridMinX; x <= kGridMaxX; ++x) {
    for (int y = kGridMinY; y <= kGridMaxY; ++y) {
      if (a.At(x, y).Kind != b.At(x, y).Kind) return false;
    }
  }
  return true;
}

}  // namespace ravlox::testing
