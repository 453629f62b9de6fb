#pragma once
// The world layouts. Each builder resets the grid, lays out its barriers and sets
// the grid's StartClearance; the run loop calls one of them per generation, chosen by WorldType.

#include <string>

namespace ravlox {

class ProgressWindow;
class Random;
struct WorldGridRecord;

// Open field with six rectangular blocks, each shifted by up to four cells.
void BuildDefaultWorld(WorldGridRecord& grid, Random& random);
// Open field with six ragged elliptic blobs: a solid core and a sparse fringe.
void BuildRoundedBarriersWorld(WorldGridRecord& grid, Random& random);
// Rooms and corridors cut by three-cell walls, found by recursive division.
void BuildPacmanWorld(WorldGridRecord& grid, Random& random);

// Splits the region x1..x2, y1..y2 by one wall and divides both parts again, with the
// other orientation, until they are too small.
void DivideRegion(WorldGridRecord& grid, Random& random, int x1, int y1, int x2, int y2,
                  bool horizontal);

// One dividing wall: its first row (horizontal) or column (vertical), and the first line
// of its wide doorway.
struct DividingWall {
  int position;
  int doorway;
};
// Lays the wall of one division into the grid; false when the region is too small to
// divide, and the grid is unchanged.
bool PlaceDividingWall(WorldGridRecord& grid, Random& random, int x1, int y1, int x2, int y2,
                       bool horizontal, DividingWall& wall);

// The maze builders return false when the maze generator gave up: the grid is then left as
// the reset made it (Maze1: all barrier, no start cell; Maze2: open field) and
// StartClearance keeps its value. The caller decides whether to build again.
bool BuildMaze1World(WorldGridRecord& grid, Random& random, ProgressWindow& window);
bool BuildMaze2World(WorldGridRecord& grid, Random& random, ProgressWindow& window);

// The builder the run loop uses for a WorldType text (exact comparison; any other text
// gives the default world). The maze builder's result, true for the other layouts.
bool BuildWorld(const std::string& world_type, WorldGridRecord& grid, Random& random,
                ProgressWindow& window);

}  // namespace ravlox
