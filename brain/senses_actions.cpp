/*
 * Joins the brain to the world grid: 13 cells ahead of the animat become 26 inputs, and the
 * decision that comes back becomes a move and then a turn. All geometry goes through RelativeCell,
 * which rotates (forward, side) offsets by the heading, so one table serves four directions. A
 * step senses first, runs the brain on those values and only then changes the grid and the
 * animat's record. PlaceAnimat puts the animat on its start cell, which MoveAnimat later clears
 * when it leaves.
 */
#include "brain/senses_actions.h"

#include <array>

#include "brain/animat_record.h"
#include "brain/neuron_net.h"
#include "world/world_grid.h"

namespace ravlox {

namespace {

// Forward step of headings n, e, s, w; the right-hand step is the next heading's forward.
constexpr std::array<CellOffset, 4> kForward = {{{0, -1}, {1, 0}, {0, 1}, {-1, 0}}};
// Same order as kForward and the numbers from HeadingIndex; TurnHeading does its arithmetic on
// that index and reads the letter back here.
constexpr std::array<char, 4> kHeadings = {'n', 'e', 's', 'w'};

// (d, s) of the 13 sense cells, rows nearest first, each from left to right.
constexpr std::array<std::array<int, 2>, 13> kSenseCells = {{{1, -1},
                                                             {1, 0},
                                                             {1, 1},
                                                             {2, -2},
                                                             {2, -1},
                                                             {2, 0},
                                                             {2, 1},
                                                             {2, 2},
                                                             {3, -2},
                                                             {3, -1},
                                                             {3, 0},
                                                             {3, 1},
                                                             {3, 2}}};

// (d, s) of move codes 0..7.
constexpr std::array<std::array<int, 2>, 8> kMoves = {
    {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}};

// Headings outside n, e, s, w are read as 'n'.
int HeadingIndex(char heading) {
  switch (heading) {
    case 'e':
      return 1;
    case 's':
      return 2;
    case 'w':
      return 3;
    default:
      return 0;
  }
}

}  // namespace

CellOffset ForwardStep(char heading) {
  return kForward[static_cast<std::size_t>(HeadingIndex(heading))];
}

CellOffset RightStep(char heading) {
  // The modulo closes the circle: for 'w', index 3, the right-hand step is entry 0, north.
  return kForward[static_cast<std::size_t>((HeadingIndex(heading) + 1) % 4)];
}

CellPosition RelativeCell(int x, int y, char heading, int d, int s) {
  const CellOffset f = ForwardStep(heading);
  const CellOffset r = RightStep(heading);
  // With heading 'e' at (10, 10), d = 2 and s = -1: forward is (1, 0) and right is (0, 1), so the
  // cell is (12, 9).
  return {x + d * f.dx + s * r.dx, y + d * f.dy + s * r.dy};
}

CellPosition MoveTarget(int x, int y, char heading, int move_code) {
  // The code indexes the table unchecked, so a caller must filter out 8 (rest) first, as Act does.
  const auto& move = kMoves[static_cast<std::size_t>(move_code)];
  return RelativeCell(x, y, heading, move[0], move[1]);
}

char TurnHeading(char heading, int turn_code) {
  // turn code n is n clockwise quarter turns
  const int index = (HeadingIndex(heading) + (turn_code & 3)) % 4;
  // From 'w' (3), turn code 2 gives (3 + 2) % 4 = 1, which is 'e'.
  return kHeadings[static_cast<std::size_t>(index)];
}

void ReadSenses(const WorldGridRecord& grid, int x, int y, char heading,
                float senses[kSenseValues]) {
  // Cell j fills inputs 2j and 2j + 1, so the order of kSenseCells fixes what each sensor neuron
  // receives; reordering it would change the behaviour of every genotype. The cell straight ahead
  // at distance 2 is j = 5, inputs 10 and 11.
  for (std::size_t j = 0; j < kSenseCells.size(); ++j) {
    const CellPosition cell = RelativeCell(x, y, heading, kSenseCells[j][0], kSenseCells[j][1]);
    const WorldCell& c = grid.At(cell.x, cell.y);
    senses[2 * j] = c.Kind == CellFree ? 1.0f : -1.0f;
    senses[2 * j + 1] = c.Food == 1 ? 1.0f : -1.0f;
  }
}

void PlaceAnimat(WorldGridRecord& grid, AnimatRecord& animat) {
  WorldCell& cell = grid.At(animat.X, animat.Y);
  cell.Occupant = animat.Number;
  // Food eaten here counts, but LastMealStep stays as it was, since no life step has been taken
  // yet.
  if (cell.Food == 1) {
    ++animat.FoodEaten;
    cell.Food = 0;
  }
}

void MoveAnimat(WorldGridRecord& grid, AnimatRecordTable& animats, int animat, int x, int y,
                int step) {
  AnimatRecord& record = animats[animat];
  WorldCell& target = grid.At(x, y);
  // Returns before anything else changes: the animat keeps its cell, and food on the barrier cell
  // is left alone.
  if (target.Kind == CellBarrier) {
    ++record.Bumps;
    return;
  }
  // The old cell is cleared before the target is marked, so the animat would still be registered
  // if both were the same cell.
  grid.At(record.X, record.Y).Occupant = 0;
  if (target.Food == 1) {
    ++record.FoodEaten;
    record.LastMealStep = step;
    target.Food = 0;
  }
  target.Occupant = record.Number;
  record.X = x;
  record.Y = y;
}

namespace {

// The move uses the heading held before the turn: facing 'n' with move code 2 and turn code 1, the
// animat goes one cell north and then faces east. Move code 8 skips the move, but the turn still
// happens.
void Act(WorldGridRecord& grid, AnimatRecordTable& animats, int animat,
         const BrainDecision& decision, int step) {
  AnimatRecord& record = animats[animat];
  if (decision.MoveCode >= 0 && decision.MoveCode <= 7) {
    const CellPosition target = MoveTarget(record.X, record.Y, record.Heading, decision.MoveCode);
    MoveAnimat(grid, animats, animat, target.x, target.y, step);
  }
  record.Heading = TurnHeading(record.Heading, decision.TurnCode);
}

}  // namespace

void StepAnimat(WorldGridRecord& grid, AnimatRecordTable& animats, int animat, NeuronNet& net,
                int step, int juvenile_period) {
  const AnimatRecord& record = animats[animat];
  float senses[kSenseValues];
  ReadSenses(grid, record.X, record.Y, record.Heading, senses);
  Act(grid, animats, animat, BrainStep(net, senses, step, juvenile_period), step);
}

void StepAnimats(WorldGridRecord* const grids[], AnimatRecordTable& animats, const int animat[],
                 NeuronNet* const nets[], const int steps[], int count, int juvenile_period) {
  // Fixed buffers for kMaxBrainGroup brains; a larger count would write past them.
  float senses[kMaxBrainGroup][kSenseValues];
  const float* sense_rows[kMaxBrainGroup] = {};
  for (int g = 0; g < count; ++g) {
    const AnimatRecord& record = animats[animat[g]];
    ReadSenses(*grids[g], record.X, record.Y, record.Heading, senses[g]);
    sense_rows[g] = senses[g];
  }
  BrainDecision decisions[kMaxBrainGroup] = {};
  BrainSteps(nets, sense_rows, steps, decisions, count, juvenile_period);
  // Acting waits until all brains have decided. As each animat has its own grid, this gives the
  // same result as stepping them one after another.
  for (int g = 0; g < count; ++g) Act(*grids[g], animats, animat[g], decisions[g], steps[g]);
}

}  // namespace ravlox
