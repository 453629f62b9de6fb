/*
 * Builds a child genotype by reading two parents in step and keeping, at each position, the symbol
 * or number of the parent that the latest coin chose. The mode text is turned into a mode number
 * and that into a piece count, which decides where new coins fall. A single CrossoverChoice
 * carries the chosen parent from position to position through the grammar lines and the value
 * table.
 */
#include "genetics/lsys_crossover.h"

#include "genetics/genotype_format.h"
#include "platform/text_reader.h"
#include "settings/world_options.h"

namespace ravlox {

int CrossoverModeNumber(std::string_view mode) {
  if (mode == "Whole lines") return 1;
  if (mode == "Half lines") return 2;
  if (mode == "Per character") return 4;
  return 3;
}

int CrossoverPieces(int mode_number) {
  switch (mode_number) {
    case 1:
      return 1;
    case 2:
      return 2;
    case 4:
      return 0;
    default:
      return 4;
  }
}

bool StartsCrossoverPiece(int pieces, int p, int len) {
  // The zero test must come first because it guards the division. With len 8 and 4 pieces a piece
  // is 2 long, so p = 1, 3, 5 and 7 start one; a nonzero piece count above len would make the
  // divisor 0.
  return pieces == 0 || (p - 1) % (len / pieces) == 0;
}

int ChooseCrossoverParent(CrossoverChoice& choice, int p, int len, Random& random) {
  if (StartsCrossoverPiece(choice.pieces, p, len))
    choice.parent = random.Below(100) + 1 <= 50 ? 1 : 2;
  return choice.parent;
}

void CrossoverLsysGenotypes(TextReader& parent1, TextReader& parent2, int pieces, TextBuffer& child,
                            Random& random) {
  CrossoverChoice choice{pieces, 1};
  for (int line = 0; line < kLsysGrammarLines; ++line) {
    const int len = GrammarLineLength(line % kGrammarLines);
    for (int p = 1; p <= len; ++p) {
      // Both parents are read even though one symbol is dropped, which keeps the two readers at
      // the same column.
      const char symbol1 = parent1.ReadChar();
      const char symbol2 = parent2.ReadChar();
      child.Put(ChooseCrossoverParent(choice, p, len, random) == 1 ? symbol1 : symbol2);
    }
    parent1.SkipLine();
    parent2.SkipLine();
    child.EndLine();
  }
  for (int p = 1; p <= kValueTableSize; ++p) {
    const int value1 = parent1.ReadInt();
    const int value2 = parent2.ReadInt();
    child.WriteInt(ChooseCrossoverParent(choice, p, kValueTableSize, random) == 1 ? value1
                                                                                  : value2);
    child.Put(' ');
  }
  parent1.SkipLine();
  parent2.SkipLine();
  child.EndLine();
  WriteGenotypeTrailer(child, kBredEndOfMatrixLine);
}

}  // namespace ravlox
