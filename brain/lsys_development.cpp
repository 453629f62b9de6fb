/*
 * Grows a brain from two rewriting grammars: one expands into the flags that say which matrix
 * entries are connections, the other into the values of those entries. DevelopLsysBrain finds the
 * animat's section, reads both grammars and the value table, and expands each grammar into its own
 * GrammarStreams. It then walks the two streams in step, entry k of one belonging to entry k of
 * the other. The work files are written from the same streams and are not read back here.
 */
#include "brain/lsys_development.h"

#include <string_view>

#include "brain/matrix_development.h"
#include "brain/neuron_net.h"
#include "brain/section_search.h"
#include "platform/files.h"
#include "platform/text_reader.h"
#include "platform/text_writer.h"

namespace ravlox {

namespace {

// The first symbol of the alphabet that each rewriting step reads: A..D, E..H, ... U..X.
constexpr char kStepAlphabet[6] = {'A', 'E', 'I', 'M', 'Q', 'U'};

// Symbols are stored unchecked; one outside its level's alphabet is dropped later, in
// ExpandGrammar.
template <std::size_t N>
void ReadSymbols(TextReader& source, std::array<char, N>& symbols) {
  for (char& c : symbols) c = source.ReadChar();
  source.SkipLine();
}

// Consumes seven lines in a fixed order, axiom, five rules, terminal, so the source is left at the
// line after the grammar.
LsysGrammar ReadGrammar(TextReader& source) {
  LsysGrammar grammar;
  ReadSymbols(source, grammar.axiom);
  for (auto& rule : grammar.rules) ReadSymbols(source, rule);
  ReadSymbols(source, grammar.terminal);
  return grammar;
}

// The matrix body as DevelopLsysBrain assembles it: the merged entries, then a trailer
// with the fixed input and output lists.
void WriteAssembledBody(const GrammarStreams& flags, const GrammarStreams& values,
                        const std::string& path) {
  TextWriter out(path);
  MergeMatrixStreams(flags, values, out);
  // Stands where ReadConnectionMatrix skips one line after the entries; each later -1 ends a list
  // as ReadNeuronList expects.
  out.WriteLine("-1  -1");
  for (int k = 1; k <= kSensorNeurons; ++k) {
    out.WriteInt(k);
    out.EndLine();
  }
  out.WriteLine("-1");
  for (int k = kFirstMotorNeuron; k <= NeuronCount; ++k) {
    out.WriteInt(k);
    out.EndLine();
  }
  out.WriteLine("-1");
  out.Close();
}

void WriteLetterFile(const GrammarStreams& streams, const std::string& path) {
  TextWriter out(path);
  out.Write(
      std::string_view(streams.letters.data(), static_cast<std::size_t>(streams.letter_count)));
  out.Close();
}

void WriteValueFile(const GrammarStreams& streams, const std::string& path) {
  TextWriter out(path);
  // Only the values the letters really gave are written, so this file can be shorter than the
  // merged body, which is filled up with zeros.
  const int count = streams.ValueCount();
  for (int k = 0; k < count; ++k) {
    out.WriteInt(streams.Value(k));
    out.Put(' ');
  }
  out.Close();
}

}  // namespace

TerminalTable ConnectionTerminalTable() {
  TerminalTable table{};
  for (int t = 0; t < 16; ++t) {
    for (int bit = 0; bit < 4; ++bit) {
      // Letter g is t = 6, binary 0110, and gives the row 0, 1, 1, 0.
      table[static_cast<std::size_t>(t)][static_cast<std::size_t>(bit)] = (t >> (3 - bit)) & 1;
    }
  }
  return table;
}

TerminalTable ValueTerminalTable(const std::array<int, 64>& value_table) {
  TerminalTable table{};
  for (std::size_t t = 0; t < 16; ++t) {
    // Letter c, t = 2, takes value_table[8] to value_table[11].
    for (std::size_t i = 0; i < 4; ++i) table[t][i] = value_table[4 * t + i];
  }
  return table;
}

LsysGenotype ReadLsysGenotype(TextReader& source) {
  LsysGenotype genotype;
  genotype.connection = ReadGrammar(source);
  genotype.value = ReadGrammar(source);
  for (int& v : genotype.value_table) v = source.ReadInt();
  source.SkipLine();
  return genotype;
}

void ExpandGrammar(const LsysGrammar& grammar, const TerminalTable& table, GrammarStreams& out) {
  const std::array<const char*, 6> rule_lines = {grammar.rules[0].data(), grammar.rules[1].data(),
                                                 grammar.rules[2].data(), grammar.rules[3].data(),
                                                 grammar.rules[4].data(), grammar.terminal.data()};
  // the levels alternate between this buffer and out.letters, ending in out.letters
  std::array<char, kTerminalLetters> other;
  // The buffers swap once per step, and six swaps bring current back to out.letters; an odd number
  // of steps would leave the result in the local buffer.
  char* current = out.letters.data();
  char* next = other.data();
  // With every symbol valid the length grows fourfold per step, 4, 16, 64 and so on to 16384,
  // which exactly fills both buffers.
  int length = static_cast<int>(grammar.axiom.size());
  for (int i = 0; i < length; ++i) current[i] = grammar.axiom[static_cast<std::size_t>(i)];
  for (std::size_t step = 0; step < rule_lines.size(); ++step) {
    int written = 0;
    // a level is never longer than the step reads, and reading past a short one's end
    // gives characters that match no alphabet
    for (int i = 0; i < length; ++i) {
      // In the second step G gives n = 2 and copies characters 8..11 of the rule line. A symbol
      // outside the four is dropped without a gap, so everything after it moves to earlier matrix
      // entries.
      const int n = current[i] - kStepAlphabet[step];
      if (n < 0 || n > 3) continue;
      const char* rewrite = rule_lines[step] + 4 * n;
      for (int j = 0; j < 4; ++j) next[written++] = rewrite[j];
    }
    std::swap(current, next);
    length = written;
  }
  out.letter_count = length;
  out.terminal_count = 0;
  for (int i = 0; i < length; ++i) {
    // Letters outside a..p stay in out.letters but add no terminal, so terminal_count can be below
    // letter_count.
    const int t = out.letters[static_cast<std::size_t>(i)] - 'a';
    if (t >= 0 && t < 16) {
      out.terminals[static_cast<std::size_t>(out.terminal_count++)] = static_cast<std::uint8_t>(t);
    }
  }
  out.table = table;
}

void ExpandGrammar(const LsysGrammar& grammar, const TerminalTable& table,
                   const std::string& x_path, const std::string& y_path, GrammarStreams& out) {
  ExpandGrammar(grammar, table, out);
  WriteGrammarWorkFiles(out, x_path, y_path);
}

void WriteGrammarWorkFiles(const GrammarStreams& streams, const std::string& x_path,
                           const std::string& y_path) {
  WriteLetterFile(streams, x_path);
  WriteValueFile(streams, y_path);
}

void MergeMatrixStreams(const GrammarStreams& flags, const GrammarStreams& values,
                        TextWriter& target) {
  // Runs over the whole matrix whatever the stream lengths, since Value gives 0 past the end.
  for (int k = 0; k < kMatrixEntries; ++k) {
    target.WriteInt(flags.Value(k));
    target.Put(' ');
    target.WriteInt(values.Value(k));
    target.EndLine();
  }
}

void MergeMatrixStreams(const GrammarStreams& flags, const GrammarStreams& values,
                        const std::string& target_path) {
  TextWriter target(target_path);
  MergeMatrixStreams(flags, values, target);
  target.Close();
}

std::string DevelopmentWorkFile(const std::string& temp_folder, int n) {
  return JoinPath(temp_folder, "mknet" + std::to_string(n) + ".tmp");
}

void DevelopLsysBrain(NeuronNet& net, TextReader& population, int animat,
                      const std::string& temp_folder, LsysWorkFiles work_files) {
  try {
    SkipToAnimatSection(population, animat);
    const LsysGenotype genotype = ReadLsysGenotype(population);
    GrammarStreams flags;
    GrammarStreams values;
    ExpandGrammar(genotype.connection, ConnectionTerminalTable(), flags);
    ExpandGrammar(genotype.value, ValueTerminalTable(genotype.value_table), values);
    if (work_files == LsysWorkFiles::kWrite) {
      // mknet1.tmp ends holding the assembled body, not the connection grammar's letters
      WriteAssembledBody(flags, values, DevelopmentWorkFile(temp_folder, 1));
      WriteValueFile(flags, DevelopmentWorkFile(temp_folder, 2));
      WriteGrammarWorkFiles(values, DevelopmentWorkFile(temp_folder, 3),
                            DevelopmentWorkFile(temp_folder, 4));
    }
    // the same brain as reading the assembled body back: its trailer never varies
    ResetNeurons(net, BiasNeuron);
    // Entries run target by target: k = 517 is target 517 / 256 + 1 = 3 and source 517 % 256 + 1 =
    // 6. Past the end of a short flag stream the flag is 0, so no connection is added.
    for (int k = 0; k < kMatrixEntries; ++k) {
      if (flags.Value(k) == 1) {
        AddConnection(net, k / NeuronCount + 1, k % NeuronCount + 1, values.Value(k), false);
      }
    }
    // Has to follow ResetNeurons, as it marks the roles that decide which neurons get a bias
    // connection.
    FinishStandardBrain(net);
  } catch (const FileError& e) {
    ThrowForAnimat(e, animat);
  }
}

}  // namespace ravlox
