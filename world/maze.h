#pragma once
// The maze generator shared by the two maze worlds: a main path from the left edge to the
// right edge of a coarse grid of rooms, then up to 100 branches out of rooms already reached.

#include <cstdint>

namespace ravlox {

class ProgressWindow;
class Random;
struct WorldGridRecord;

constexpr int kMazeMaxColumns = 20;
constexpr int kMazeMaxRows = 16;
constexpr int kMazePathCapacity = 501;
constexpr int kMazeBranchLimit = 100;
constexpr int kMazeBranchCapacity = 201;
constexpr int kMazeBranchMaxLength = 200;
constexpr int kMazeMainPathBudget = 1000;
constexpr int kMazeBranchPassLimit = 5000;

// Passage sides.
constexpr int kNorth = 0, kEast = 1, kSouth = 2, kWest = 3;

struct MazeCell {
  std::int16_t column;
  std::int16_t row;
};

// The state of one build; lives on the builder's stack.
struct MazeState {
  int columns;  // C, at most kMazeMaxColumns
  int rows;     // R, at most kMazeMaxRows
  bool Visited[kMazeMaxRows][kMazeMaxColumns];
  bool Passage[kMazeMaxRows][kMazeMaxColumns][4];  // true: the wall on that side is open
  MazeCell path[kMazePathCapacity];
  int path_length;
  MazeCell branches[kMazeBranchLimit + 1][kMazeBranchCapacity];
  int branch_lengths[kMazeBranchLimit + 1];
  int branch_count;
  int main_path_steps;  // steps the main path took, dead-end restarts included
  int branch_passes;

  MazeState(int maze_columns, int maze_rows);
};

bool IsUnvisited(const MazeState& maze, int column, int row);
void MarkVisited(MazeState& maze, int column, int row);
// Opens the wall between two neighbouring cells; nothing when they are not neighbours.
void OpenPassage(MazeState& maze, MazeCell from, MazeCell to);
// A random unvisited neighbour among north, south, west, east; false when there is none.
bool PickUnvisitedNeighbour(const MazeState& maze, int column, int row, Random& random,
                            MazeCell& neighbour);
int CountUnvisited(const MazeState& maze);
// Grows the main path and the branches; false when the main path did not reach the last
// column within its budget. Processes pending events every 10 steps and 50 passes.
bool GrowMaze(MazeState& maze, Random& random, ProgressWindow& window);

// Carves the visited rooms and their doorways out of a barrier-filled playfield.
void RenderMaze1(WorldGridRecord& grid, const MazeState& maze);
// Draws walled blocks for the visited rooms onto an open playfield, open to its edges.
void RenderMaze2(WorldGridRecord& grid, const MazeState& maze);

}  // namespace ravlox
