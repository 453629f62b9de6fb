/*
 * Draws a grown maze into the playfield in two styles. Each build resets the grid, lets GrowMaze
 * fill a MazeState, and draws only on success: rooms are laid first, then the gaps between
 * connected visited rooms are opened. One style carves rooms out of solid barrier, so unvisited
 * rooms stay solid; the other puts walls around visited rooms on open ground, so unvisited ones
 * stay open. Drawing goes through SetKind, which clips to the playfield.
 */
#include "world/maze.h"
#include "world/world_builders.h"
#include "world/world_grid.h"

namespace ravlox {
namespace {

// How a maze is put into the playfield.
struct MazeLayout {
  int columns, rows;  // C, R
  // Pitch less kRoomSize is the wall between rooms: 5 - 4 = 1 cell for kMaze1, 6 - 4 = 2 for
  // kMaze2.
  int pitch;          // cells from one room to the next
  int origin_x, origin_y;
};

constexpr int kRoomSize = 4;
constexpr MazeLayout kMaze1{20, 16, 5, 1, 1};
constexpr MazeLayout kMaze2{15, 13, 6, 7, 3};
static_assert(kMaze1.columns <= kMazeMaxColumns && kMaze1.rows <= kMazeMaxRows);
static_assert(kMaze2.columns <= kMazeMaxColumns && kMaze2.rows <= kMazeMaxRows);

void SetKind(WorldGridRecord& grid, int x, int y, int kind) {
  // Cells outside the playfield are skipped, so the barrier margin around it stays intact.
  if (x >= 1 && x <= kPlayfieldWidth && y >= 1 && y <= kPlayfieldHeight) grid.At(x, y).Kind = kind;
}

void Fill(WorldGridRecord& grid, int x, int y, int width, int height, int kind) {
  for (int i = x; i < x + width; ++i) {
    for (int j = y; j < y + height; ++j) SetKind(grid, i, j, kind);
  }
}

bool OpenTowards(const MazeState& maze, int c, int r, int side) {
  switch (side) {
    case kEast:
      // The bounds test comes first, so the neighbour lookup cannot index past the maze's last
      // column.
      return c < maze.columns - 1 && maze.Passage[r][c][kEast] && maze.Visited[r][c + 1];
    case kSouth:
      return r < maze.rows - 1 && maze.Passage[r][c][kSouth] && maze.Visited[r + 1][c];
    case kWest:
      return c > 0 && maze.Passage[r][c][kWest] && maze.Visited[r][c - 1];
    default:
      return r > 0 && maze.Passage[r][c][kNorth] && maze.Visited[r - 1][c];
  }
}

// Opens the doorways of every visited room, `thickness` cells deep.
void OpenDoorways(WorldGridRecord& grid, const MazeState& maze, const MazeLayout& layout,
                  int thickness) {
  for (int r = 0; r < maze.rows; ++r) {
    for (int c = 0; c < maze.columns; ++c) {
      if (!maze.Visited[r][c]) continue;
      const int ox = c * layout.pitch + layout.origin_x;
      const int oy = r * layout.pitch + layout.origin_y;
      if (OpenTowards(maze, c, r, kEast))
        Fill(grid, ox + kRoomSize, oy, thickness, kRoomSize, CellFree);
      if (OpenTowards(maze, c, r, kSouth))
        Fill(grid, ox, oy + kRoomSize, kRoomSize, thickness, CellFree);
      // In kMaze2, room column 0 starts at x = 7 and its east gap is 11..12; column 1 starts at 13
      // and its west gap is the same two cells. A passage flagged on either side is therefore
      // enough to open it.
      if (OpenTowards(maze, c, r, kWest))
        Fill(grid, ox - thickness, oy, thickness, kRoomSize, CellFree);
      if (OpenTowards(maze, c, r, kNorth))
        Fill(grid, ox, oy - thickness, kRoomSize, thickness, CellFree);
    }
  }
}

// Fills a square of `size` cells at every visited room's corner.
void FillRooms(WorldGridRecord& grid, const MazeState& maze, const MazeLayout& layout, int size,
               int kind) {
  for (int r = 0; r < maze.rows; ++r) {
    for (int c = 0; c < maze.columns; ++c) {
      if (!maze.Visited[r][c]) continue;
      Fill(grid, c * layout.pitch + layout.origin_x, r * layout.pitch + layout.origin_y, size, size,
           kind);
    }
  }
}

}  // namespace

void RenderMaze1(WorldGridRecord& grid, const MazeState& maze) {
  FillRooms(grid, maze, kMaze1, kRoomSize, CellFree);
  OpenDoorways(grid, maze, kMaze1, kMaze1.pitch - kRoomSize);
}

void RenderMaze2(WorldGridRecord& grid, const MazeState& maze) {
  // These squares must go down before the rooms are freed, or they would bury them; what is left
  // of each is a two-cell wall along its right and bottom.
  FillRooms(grid, maze, kMaze2, kMaze2.pitch, CellBarrier);
  FillRooms(grid, maze, kMaze2, kRoomSize, CellFree);
  OpenDoorways(grid, maze, kMaze2, kMaze2.pitch - kRoomSize);
  // remove the outer walls on the right and at the bottom
  int max_x = 0, max_y = 0;
  for (int r = 0; r < maze.rows; ++r) {
    for (int c = 0; c < maze.columns; ++c) {
      if (!maze.Visited[r][c]) continue;
      const int right = c * kMaze2.pitch + kMaze2.origin_x + kRoomSize - 1;
      const int bottom = r * kMaze2.pitch + kMaze2.origin_y + kRoomSize - 1;
      if (right > max_x) max_x = right;
      if (bottom > max_y) max_y = bottom;
    }
  }
  // With a visited room in column 14, max_x is 14 * 6 + 7 + 4 - 1 = 94, so columns 95..100 are
  // cleared over the full height.
  for (int x = max_x + 1; x <= kPlayfieldWidth; ++x)
    Fill(grid, x, 1, 1, kPlayfieldHeight, CellFree);
  for (int y = max_y + 1; y <= kPlayfieldHeight; ++y)
    Fill(grid, 1, y, kPlayfieldWidth, 1, CellFree);
}

bool BuildMaze1World(WorldGridRecord& grid, Random& random, ProgressWindow& window) {
  ResetGrid(grid, CellBarrier);
  MazeState maze(kMaze1.columns, kMaze1.rows);
  if (!GrowMaze(maze, random, window)) return false;
  RenderMaze1(grid, maze);
  // The 3 by 3 square this asks for fits inside a room: in one spanning columns 1..4, columns 2
  // and 3 qualify.
  grid.StartClearance = 1;
  return true;
}

bool BuildMaze2World(WorldGridRecord& grid, Random& random, ProgressWindow& window) {
  ResetGrid(grid, CellFree);
  MazeState maze(kMaze2.columns, kMaze2.rows);
  if (!GrowMaze(maze, random, window)) return false;
  RenderMaze2(grid, maze);
  grid.StartClearance = 4;
  return true;
}

}  // namespace ravlox
