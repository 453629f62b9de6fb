/*
 * Builds the default world: six fixed rectangles on free ground, each shifted as a whole by -4 to
 * 4 cells in both directions.
 */
#include "platform/random.h"
#include "world/world_builders.h"
#include "world/world_grid.h"

namespace ravlox {
namespace {

struct Block {
  int X1, Y1, X2, Y2;
};

constexpr Block kBaseBlocks[6] = {
    {10, 10, 15, 30}, {10, 50, 15, 70}, {45, 16, 50, 36},
    {35, 56, 60, 65}, {70, 10, 90, 15}, {74, 50, 85, 55},
};

}  // namespace

void BuildDefaultWorld(WorldGridRecord& grid, Random& random) {
  ResetGrid(grid, CellFree);
  Block blocks[6];
  for (int k = 0; k < 6; ++k) {
    const int a = random.Below(9) - 4;
    const int b = random.Below(9) - 4;
    const Block& base = kBaseBlocks[k];
    blocks[k] = {base.X1 + a, base.Y1 + b, base.X2 + a, base.Y2 + b};
  }
  for (const Block& block : blocks) {
    for (int x = block.X1; x <= block.X2; ++x) {
      // Both corners are inclusive. Shifted blocks stay within x 6 to 94 and y 6 to 74, so no
      // bounds check is needed.
      for (int y = block.Y1; y <= block.Y2; ++y) grid.At(x, y).Kind = CellBarrier;
    }
  }
  grid.StartClearance = 4;
}

}  // namespace ravlox
