#include "platform/random.h"
#include "world/world_builders.h"
#include "world/world_grid.h"

namespace ravlox {
namespace {

constexpr int kMinExtent = 20;  // a region narrower across the wall stays whole
constexpr int kWallThickness = 3;
constexpr int kDoorwayWidth = 6;
constexpr int kDoorwayKeepOff = 3;  // narrow doorways lie farther than this from the wide one

// Cells are addressed along the wall (a) and across it (b), so one routine lays both
// orientations.
struct WallFrame {
  bool horizontal;
  WorldCell* At(WorldGridRecord& grid, int a, int b) const {
    const int x = horizontal ? a : b;
    const int y = horizontal ? b : a;
    if (x < 1 || x > kPlayfieldWidth || y < 1 || y > kPlayfieldHeight) return nullptr;
    return &grid.At(x, y);
  }
  void Set(WorldGridRecord& grid, int a, int b, int kind) const {
    if (WorldCell* cell = At(grid, a, b)) cell->Kind = kind;
  }
};

int NarrowDoorwayCount(int length, Random& random) {
  if (length > 60) return 3 + random.Below(2);
  if (length > 40) return 2 + random.Below(2);
  if (length > 25) return 1 + random.Below(2);
  return 0;
}

}  // namespace

bool PlaceDividingWall(WorldGridRecord& grid, Random& random, int x1, int y1, int x2, int y2,
                       bool horizontal, DividingWall& wall) {
  const WallFrame frame{horizontal};
  // a runs along the wall, b across it
  const int a1 = horizontal ? x1 : y1;
  const int a2 = horizontal ? x2 : y2;
  const int b1 = horizontal ? y1 : x1;
  const int b2 = horizontal ? y2 : x2;
  if (b2 - b1 < kMinExtent) return false;

  const int s = (b2 - b1) - 10;
  const int wb = b1 + 5 + random.Below(s);
  int g = (a2 - a1) - 12;
  if (g < 1) g = 1;
  const int ga = a1 + 6 + random.Below(g);

  for (int b = wb; b < wb + kWallThickness; ++b) {
    for (int a = a1; a <= a2; ++a) {
      if (a < ga || a >= ga + kDoorwayWidth) frame.Set(grid, a, b, CellBarrier);
    }
  }
  // a short wall's doorway reaches past the region's end and opens whatever lies there
  for (int a = ga; a < ga + kDoorwayWidth; ++a) {
    for (int b = wb; b < wb + kWallThickness; ++b) frame.Set(grid, a, b, CellFree);
  }

  const int length = a2 - a1;
  const int n = NarrowDoorwayCount(length, random);
  for (int i = 1; i <= n; ++i) {
    const int seg = length / (n + 1);
    const int p = a1 + i * seg + random.Below(seg / 2) - seg / 4;
    if (p < ga - kDoorwayKeepOff || p > ga + kDoorwayWidth - 1 + kDoorwayKeepOff) {
      for (int b = wb; b < wb + kWallThickness; ++b) frame.Set(grid, p, b, CellFree);
    }
  }
  wall = {wb, ga};
  return true;
}

void DivideRegion(WorldGridRecord& grid, Random& random, int x1, int y1, int x2, int y2,
                  bool horizontal) {
  DividingWall wall{};
  if (!PlaceDividingWall(grid, random, x1, y1, x2, y2, horizontal, wall)) return;
  if (horizontal) {
    DivideRegion(grid, random, x1, y1, x2, wall.position - 1, false);
    DivideRegion(grid, random, x1, wall.position + kWallThickness, x2, y2, false);
  } else {
    DivideRegion(grid, random, x1, y1, wall.position - 1, y2, true);
    DivideRegion(grid, random, wall.position + kWallThickness, y1, x2, y2, true);
  }
}

void BuildPacmanWorld(WorldGridRecord& grid, Random& random) {
  ResetGrid(grid, CellFree);
  const bool horizontal = random.Below(2) == 0;
  DivideRegion(grid, random, 1, 1, kPlayfieldWidth, kPlayfieldHeight, horizontal);
  grid.StartClearance = 4;
}

}  // namespace ravlox
