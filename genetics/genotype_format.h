#pragma once
// The two genotype formats: sizes, the connection-entry line, the trailer and the Lsys lines.

#include <span>
#include <string_view>

#include "genetics/text_buffer.h"
#include "platform/text_writer.h"

namespace ravlox {

constexpr int kGenotypeNeurons = 256;
constexpr int kConnectionEntries = kGenotypeNeurons * kGenotypeNeurons;
// neuron count line, entries, end-of-matrix line, 26 inputs and "-1", 6 outputs and "-1"
constexpr int kMatrixGenotypeLines = 1 + kConnectionEntries + 1 + 27 + 7;
static_assert(kMatrixGenotypeLines == 65572);

// The end-of-matrix line as the creators write it, and as crossover and mutation write it.
constexpr std::string_view kCreatedEndOfMatrixLine = "-1  -1";
constexpr std::string_view kBredEndOfMatrixLine = "-1   -1";

// One line of the connection matrix.
struct MatrixEntry {
  int flag = 0;
  int value = 0;
};

// The entries a genotype normally holds (flag 0 or 1, value -10..100) are numbered
// 0..kUsualEntries-1; any other entry has the number -1.
constexpr int kLowestUsualValue = -10;
constexpr int kHighestUsualValue = 100;
constexpr int kUsualValues = kHighestUsualValue - kLowestUsualValue + 1;
constexpr int kUsualEntries = 2 * kUsualValues;
constexpr int UsualEntryNumber(int flag, int value) {
  if ((flag != 0 && flag != 1) || value < kLowestUsualValue || value > kHighestUsualValue)
    return -1;
  return flag * kUsualValues + value - kLowestUsualValue;
}

// Flag, two blanks, value.
void WriteConnectionEntry(TextWriter& out, int flag, int value);
void WriteConnectionEntry(TextBuffer& out, int flag, int value);
// The entries in order, each as WriteConnectionEntry writes it.
void WriteConnectionEntries(TextBuffer& out, std::span<const MatrixEntry> entries);
// The end-of-matrix line, the input list 1..26 and the output list 251..256, each ended by -1.
void WriteGenotypeTrailer(TextWriter& out, std::string_view end_of_matrix_line);
void WriteGenotypeTrailer(TextBuffer& out, std::string_view end_of_matrix_line);

// An Lsys genotype: two grammars of seven lines each, then the value table line.
constexpr int kGrammarLines = 7;
constexpr int kLsysGrammarLines = 2 * kGrammarLines;
constexpr int kValueTableSize = 64;
constexpr int kLsysGenotypeLines = kLsysGrammarLines + 1;
constexpr int kBredLsysGenotypeLines = kLsysGenotypeLines + 35;
static_assert(kBredLsysGenotypeLines == 50);

// Line `line` (0..6) of a grammar: the axiom, rule lines 1..5, the terminal rule line.
constexpr int GrammarLineLength(int line) {
  return line == 0 ? 4 : 16;
}
constexpr char GrammarLineFirstSymbol(int line) {
  return line == kGrammarLines - 1 ? 'a' : static_cast<char>('A' + 4 * line);
}
constexpr int GrammarLineAlphabetSize(int line) {
  return line == kGrammarLines - 1 ? 16 : 4;
}

}  // namespace ravlox
