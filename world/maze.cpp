/*
 * Grows a random maze on a coarse grid of rooms. GrowMaze first runs a main path from the left
 * column to the right one, starting over at dead ends, and then lets branches spread from visited
 * rooms into the rest. All phases share the Visited and Passage tables: a room is entered only
 * while unvisited, then joined to its predecessor and marked, so passages never form a loop.
 */
#include "world/maze.h"

#include <cstring>

#include "platform/progress_window.h"
#include "platform/random.h"

namespace ravlox {
namespace {

void ClearMaze(MazeState& maze) {
  std::memset(maze.Visited, 0, sizeof maze.Visited);
  std::memset(maze.Passage, 0, sizeof maze.Passage);
}

// A fresh main path: the single cell (0, r0), r0 drawn anew.
void StartMainPath(MazeState& maze, Random& random) {
  const MazeCell start{0, static_cast<std::int16_t>(random.Below(maze.rows))};
  MarkVisited(maze, start.column, start.row);
  maze.path[0] = start;
  maze.path_length = 1;
}

bool GrowMainPath(MazeState& maze, Random& random, ProgressWindow& window) {
  StartMainPath(maze, random);
  maze.main_path_steps = 0;
  // The budget covers all attempts together, since a restart does not reset the step count. The
  // path array cannot overflow: a path holds each room once, at most 20 * 16 = 320 of its 501
  // places.
  while (maze.path[maze.path_length - 1].column != maze.columns - 1 &&
         maze.main_path_steps < kMazeMainPathBudget) {
    ++maze.main_path_steps;
    const MazeCell last = maze.path[maze.path_length - 1];
    MazeCell next{};
    if (PickUnvisitedNeighbour(maze, last.column, last.row, random, next)) {
      OpenPassage(maze, last, next);
      MarkVisited(maze, next.column, next.row);
      maze.path[maze.path_length++] = next;
    } else {
      // a dead end: everything opened so far is closed again
      ClearMaze(maze);
      StartMainPath(maze, random);
    }
    if (maze.main_path_steps % 10 == 0) window.ProcessPendingEvents();
  }
  return maze.path[maze.path_length - 1].column == maze.columns - 1;
}

void StartBranches(MazeState& maze, Random& random) {
  for (int r = 0; r < maze.rows; ++r) {
    for (int c = 0; c < maze.columns; ++c) {
      if (!maze.Visited[r][c]) continue;
      // The draw comes before the limit test, so each visited room costs one draw in this pass
      // even once the limit is reached. Swapping the two would change later mazes for a given
      // seed.
      if (random.Below(100) < 10 && maze.branch_count < kMazeBranchLimit) {
        maze.branches[maze.branch_count][0] = {static_cast<std::int16_t>(c),
                                               static_cast<std::int16_t>(r)};
        maze.branch_lengths[maze.branch_count] = 1;
        ++maze.branch_count;
      }
    }
  }
}

// The branches that may still grow, in the order they were started. A branch whose last
// cell has no unvisited neighbour never grows again, since cells are only ever marked, so it
// leaves the list; the picks it would have made draw nothing.
struct LiveBranches {
  int index[kMazeBranchLimit + 1];
  int count = 0;
};

// One pass over the branches; the number of cells they entered.
int ExtendBranches(MazeState& maze, LiveBranches& live, Random& random) {
  int entered = 0, kept = 0;
  for (int i = 0; i < live.count; ++i) {
    const int b = live.index[i];
    int& length = maze.branch_lengths[b];
    const MazeCell last = maze.branches[b][length - 1];
    MazeCell next{};
    // Dropping a stuck branch here changes no later draw, because the pick uses no random number
    // when it fails.
    if (!PickUnvisitedNeighbour(maze, last.column, last.row, random, next)) continue;
    OpenPassage(maze, last, next);
    MarkVisited(maze, next.column, next.row);
    maze.branches[b][length++] = next;
    ++entered;
    // Compacts the list in place: kept never passes i, so no unread entry is overwritten. A branch
    // that reaches 200 rooms is dropped as well.
    if (length < kMazeBranchMaxLength) live.index[kept++] = b;
  }
  live.count = kept;
  return entered;
}

void GrowBranches(MazeState& maze, Random& random, ProgressWindow& window) {
  maze.branch_count = 0;
  maze.branch_passes = 0;
  LiveBranches live;
  // Counted once and then reduced by the rooms each pass enters, which saves a full scan per pass.
  int unvisited = CountUnvisited(maze);
  while (unvisited > 0 && maze.branch_passes < kMazeBranchPassLimit) {
    ++maze.branch_passes;
    if (maze.branch_count < kMazeBranchLimit) {
      const int first_new = maze.branch_count;
      StartBranches(maze, random);
      // Each branch joins the list once, in the pass that started it, so the list holds at most
      // 100 entries and new branches grow in that same pass.
      for (int b = first_new; b < maze.branch_count; ++b) live.index[live.count++] = b;
    }
    unvisited -= ExtendBranches(maze, live, random);
    if (maze.branch_passes % 50 == 0) window.ProcessPendingEvents();
  }
}

}  // namespace

MazeState::MazeState(int maze_columns, int maze_rows)
    : columns(maze_columns),
      rows(maze_rows),
      path_length(0),
      branch_count(0),
      main_path_steps(0),
      branch_passes(0) {
  // Rooms in path and branches stay unset; they may be read only below their stored lengths.
  ClearMaze(*this);
  std::memset(branch_lengths, 0, sizeof branch_lengths);
}

// A room outside the maze counts as not unvisited, so callers may pass neighbours beyond the edge.
// The range tests must precede the table access.
bool IsUnvisited(const MazeState& maze, int column, int row) {
  return column >= 0 && column < maze.columns && row >= 0 && row < maze.rows &&
         !maze.Visited[row][column];
}

void MarkVisited(MazeState& maze, int column, int row) {
  if (column >= 0 && column < maze.columns && row >= 0 && row < maze.rows) {
    maze.Visited[row][column] = true;
  }
}

void OpenPassage(MazeState& maze, MazeCell from, MazeCell to) {
  const int dc = to.column - from.column;
  const int dr = to.row - from.row;
  int from_side, to_side;
  if (dc == 1 && dr == 0) {
    from_side = kEast, to_side = kWest;
  } else if (dc == -1 && dr == 0) {
    from_side = kWest, to_side = kEast;
  } else if (dc == 0 && dr == 1) {
    from_side = kSouth, to_side = kNorth;
  } else if (dc == 0 && dr == -1) {
    from_side = kNorth, to_side = kSouth;
  } else {
    return;
  }
  // Both rooms record the opening, so either can be asked about it. Going from column 2 to column
  // 3 in row 5 sets [5][2][kEast] and [5][3][kWest].
  maze.Passage[from.row][from.column][from_side] = true;
  maze.Passage[to.row][to.column][to_side] = true;
}

bool PickUnvisitedNeighbour(const MazeState& maze, int column, int row, Random& random,
                            MazeCell& neighbour) {
  // The order decides which room a given draw selects, so reordering the entries changes the maze
  // of a seed.
  const int candidates[4][2] = {
      {column, row - 1}, {column, row + 1}, {column - 1, row}, {column + 1, row}};
  MazeCell taken[4];
  int count = 0;
  for (const auto& candidate : candidates) {
    if (IsUnvisited(maze, candidate[0], candidate[1])) {
      taken[count++] = {static_cast<std::int16_t>(candidate[0]),
                        static_cast<std::int16_t>(candidate[1])};
    }
  }
  if (count == 0) return false;
  // Uses one draw even when a single room is left. On failure neighbour keeps its old value.
  neighbour = taken[random.Below(count)];
  return true;
}

int CountUnvisited(const MazeState& maze) {
  int count = 0;
  for (int r = 0; r < maze.rows; ++r) {
    for (int c = 0; c < maze.columns; ++c) count += maze.Visited[r][c] ? 0 : 1;
  }
  return count;
}

bool GrowMaze(MazeState& maze, Random& random, ProgressWindow& window) {
  ClearMaze(maze);
  // Reset here as well as in GrowBranches, so that a failed main path leaves no branches from an
  // earlier run.
  maze.branch_count = 0;
  maze.branch_passes = 0;
  if (!GrowMainPath(maze, random, window)) return false;
  // Its outcome is not reported: the pass limit may leave rooms unvisited, and the maze still
  // counts as grown.
  GrowBranches(maze, random, window);
  return true;
}

}  // namespace ravlox
