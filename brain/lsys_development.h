#pragma once
// L-system development: two grammars rewritten through six levels into the 65536 flags and
// values of a connection matrix, then grown into a brain.

#include <array>
#include <cstdint>
#include <string>

namespace ravlox {

class TextReader;
class TextWriter;
struct NeuronNet;

constexpr int kTerminalLetters = 16384;  // symbols after the sixth rewriting
constexpr int kMatrixEntries = 65536;    // 256 x 256 connection entries

// One grammar as read from a genotype: the first 4 or 16 characters of each line, raw.
struct LsysGrammar {
  std::array<char, 4> axiom;                  // A..D
  std::array<std::array<char, 16>, 5> rules;  // rule lines 1..5: E..H, I..L, M..P, Q..T, U..X
  std::array<char, 16> terminal;              // rewrites of U..X into a..p
};

// An Lsys genotype: lines 1..7, 8..14 and the value table of line 15.
struct LsysGenotype {
  LsysGrammar connection;
  LsysGrammar value;
  std::array<int, 64> value_table;
};

// The four values that terminal letter a + t stands for, for t = 0..15.
using TerminalTable = std::array<std::array<int, 4>, 16>;

// The connection grammar's table: the binary digits of t, most significant first.
TerminalTable ConnectionTerminalTable();
// The value grammar's table: entries 4t+1..4t+4 of the value table line.
TerminalTable ValueTerminalTable(const std::array<int, 64>& value_table);

// One grammar's expansion, held in memory in place of its two work files: the terminal
// letters (the final X file) and the value stream they stand for (the final Y file).
// Symbols outside a level's alphabet write nothing, so both can be short.
struct GrammarStreams {
  std::array<char, kTerminalLetters> letters;  // sixth level, as written
  int letter_count = 0;
  std::array<std::uint8_t, kTerminalLetters> terminals;  // t of each letter a + t, in order
  int terminal_count = 0;
  TerminalTable table;

  int ValueCount() const { return 4 * terminal_count; }
  // Value k (0-based) of the stream; beyond its end a value reads as 0.
  int Value(int k) const {
    if (k / 4 >= terminal_count) return 0;
    return table[terminals[static_cast<std::size_t>(k / 4)]][static_cast<std::size_t>(k % 4)];
  }
};

// Reads lines 1..15 of an Lsys genotype: each character line's first 4 or 16 characters
// one by one, then the rest of the line skipped; then 64 integers and the rest of their line.
LsysGenotype ReadLsysGenotype(TextReader& source);

// Rewrites the axiom through the six levels and the terminal step.
void ExpandGrammar(const LsysGrammar& grammar, const TerminalTable& table, GrammarStreams& out);
// The same, and leaves the work files X (terminal letters) and Y (values, each followed by
// one blank) as a file-based expansion would.
void ExpandGrammar(const LsysGrammar& grammar, const TerminalTable& table,
                   const std::string& x_path, const std::string& y_path, GrammarStreams& out);
// Writes an expansion's two work files.
void WriteGrammarWorkFiles(const GrammarStreams& streams, const std::string& x_path,
                           const std::string& y_path);

// Writes the 65536 connection-entry lines "flag value" (one blank, CR LF); the pairs
// themselves are flags.Value(k) and values.Value(k).
void MergeMatrixStreams(const GrammarStreams& flags, const GrammarStreams& values,
                        TextWriter& target);
void MergeMatrixStreams(const GrammarStreams& flags, const GrammarStreams& values,
                        const std::string& target_path);

// "mknet1.tmp" .. "mknet4.tmp" in the temp folder, n = 1..4.
std::string DevelopmentWorkFile(const std::string& temp_folder, int n);

// Whether a development leaves its four work files on disk.
enum class LsysWorkFiles { kWrite, kSkip };

// Grows animat `animat`'s brain from its section of the open population file, reading on
// from where the previous development stopped. By default the four work files in
// `temp_folder` end holding the streams and the assembled matrix body.
void DevelopLsysBrain(NeuronNet& net, TextReader& population, int animat,
                      const std::string& temp_folder,
                      LsysWorkFiles work_files = LsysWorkFiles::kWrite);

}  // namespace ravlox
