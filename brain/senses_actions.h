#pragma once
// The animat's body: what it senses in front of it, how it moves and turns, eating, bumping.

#include "brain/network_update.h"

namespace ravlox {

struct AnimatRecord;
struct AnimatRecordTable;
struct NeuronNet;
struct WorldGridRecord;

struct CellOffset {
  int dx = 0;
  int dy = 0;
};

struct CellPosition {
  int x = 0;
  int y = 0;
};

// One step forward and one step to the right for heading 'n', 'e', 's' or 'w'.
CellOffset ForwardStep(char heading);
CellOffset RightStep(char heading);
// The cell at forward distance d and side offset s (negative to the left).
CellPosition RelativeCell(int x, int y, char heading, int d, int s);
// The cell that move code 0..7 targets.
CellPosition MoveTarget(int x, int y, char heading, int move_code);
// Turn code 0 keeps the heading, 1 turns clockwise, 2 reverses, 3 turns counter-clockwise.
char TurnHeading(char heading, int turn_code);

// Ground and food of the 13 cells in front, +1.0 or -1.0 each.
void ReadSenses(const WorldGridRecord& grid, int x, int y, char heading,
                float senses[kSenseValues]);
// Occupies the start cell, eating the food lying there.
void PlaceAnimat(WorldGridRecord& grid, AnimatRecord& animat);
// Tries a move to (x, y): a barrier counts a bump, a free cell is entered and its food eaten.
void MoveAnimat(WorldGridRecord& grid, AnimatRecordTable& animats, int animat, int x, int y,
                int step);
// One life step: sense, brain step (juvenile learning up to step `juvenile_period`), move,
// turn.
void StepAnimat(WorldGridRecord& grid, AnimatRecordTable& animats, int animat, NeuronNet& net,
                int step, int juvenile_period);

// One life step of each of `count` (1..kMaxBrainGroup) animats, each in a world and with a
// brain of its own (entry g of each table), their brains stepped together; each animat
// ends as StepAnimat alone would leave it.
void StepAnimats(WorldGridRecord* const grids[], AnimatRecordTable& animats, const int animat[],
                 NeuronNet* const nets[], const int steps[], int count, int juvenile_period);

}  // namespace ravlox
