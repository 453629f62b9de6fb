#pragma once
// Crossover of two Lsys genotypes, line by line in pieces set by LSystemCrossoverMode.

#include <string>
#include <string_view>

#include "genetics/text_buffer.h"
#include "platform/random.h"
#include "platform/text_reader.h"

namespace ravlox {

// The mode number (1 "Whole lines", 2 "Half lines", 3 "Quarter lines", 4 "Per character")
// of a mode text; any other text counts as "Quarter lines".
int CrossoverModeNumber(std::string_view mode);
// Pieces per line of a mode number: 1, 2, 4, or 0 for a piece per position.
int CrossoverPieces(int mode_number);

// The parent choice of one crossover, kept between positions.
struct CrossoverChoice {
  int pieces = 4;
  int parent = 1;
};

// Whether position p (1..len) of a line takes a fresh coin: every position when pieces is
// 0, else the first of each of the equal pieces.
bool StartsCrossoverPiece(int pieces, int p, int len);

// The parent (1 or 2) for position p (1..len) of a line: a fresh coin at every position
// when pieces is 0, else at the first position of each of the equal pieces.
int ChooseCrossoverParent(CrossoverChoice& choice, int p, int len, Random& random);

// Writes into `child` the 14 grammar lines and the value table crossed from two open
// parents with `pieces` pieces per line (CrossoverPieces of the mode), then a fresh trailer
// (50 lines in all); reads no setting of the crossover mode and writes none.
void CrossoverLsysGenotypes(TextReader& parent1, TextReader& parent2, int pieces, TextBuffer& child,
                            Random& random);

}  // namespace ravlox
