#pragma once
// WorldGrid: 100 x 80 playfield cells inside a margin of barriers; food and start cells.

#include <cstdint>

namespace ravlox {

class Random;

constexpr int CellFree = 0;
constexpr int CellBarrier = 3;

constexpr int kPlayfieldWidth = 100;  // columns 1..100
constexpr int kPlayfieldHeight = 80;  // rows 1..80
constexpr int kGridMinX = -5, kGridMaxX = 105;
constexpr int kGridMinY = -5, kGridMaxY = 85;
constexpr int kGridColumns = kGridMaxX - kGridMinX + 1;  // 111
constexpr int kGridRows = kGridMaxY - kGridMinY + 1;     // 91
static_assert(kGridColumns == 111 && kGridRows == 91);

struct WorldCell {
  std::int32_t Kind = CellBarrier;  // CellFree or CellBarrier
  std::uint16_t Occupant = 0;       // number of the animat standing here, 0 for none
  std::int32_t Food = 0;            // 1: a food item lies here
};

// The cells on which an animat may start a life (if free): x 2..98, y 2..78.
constexpr int kStartFirstX = 2;
constexpr int kStartLastX = 98;
constexpr int kStartFirstY = 2;
constexpr int kStartLastY = 78;

// The StartClearance of a grid no builder has set.
constexpr int kInitialStartClearance = 2;

// Indexed by column x (-5..105), then row y (-5..85); a column's cells lie together.
struct WorldGridRecord {
  WorldCell cells[kGridColumns][kGridRows];
  // Half-width of the barrier-free square an animat needs around its start cell; set by
  // the world builders.
  int StartClearance = kInitialStartClearance;

  WorldCell& At(int x, int y) { return cells[x - kGridMinX][y - kGridMinY]; }
  const WorldCell& At(int x, int y) const { return cells[x - kGridMinX][y - kGridMinY]; }
};

// Every cell becomes a barrier with no occupant and no food; then every playfield cell
// gets the ground kind. StartClearance keeps its value.
void ResetGrid(WorldGridRecord& grid, int ground_kind);
// Sets Food and Occupant of every cell to 0; Kind stays.
void ClearFoodAndOccupants(WorldGridRecord& grid);
// Food on each free playfield cell with the given chance, column by column; the count.
int PlaceFood(WorldGridRecord& grid, int percent, Random& random);
// True when (x, y) and every cell within the grid's StartClearance of it is open ground.
bool IsCellFree(const WorldGridRecord& grid, int x, int y);

}  // namespace ravlox
