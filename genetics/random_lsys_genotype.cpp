/*
 * Draws a genotype of two grammars and a value table from one random stream, and writes a genotype
 * out as text. Drawing and writing both go through the connection grammar, the value grammar and
 * then the value table. The order of the draws decides what a given random sequence produces, so
 * moving one draw changes the symbols after it.
 */
#include "genetics/random_lsys_genotype.h"

#include <string_view>

#include "genetics/genotype_format.h"
#include "genetics/random_genes.h"
#include "settings/world_options.h"

namespace ravlox {

namespace {

// The terminal patterns with at most one connection flag set.
constexpr std::string_view kSparseTerminals = "abcei";

// The line number picks the alphabet: 0 for the axiom, 1 to 5 for the rules, kGrammarLines - 1 for
// the terminal.
template <std::size_t N>
void DrawLine(std::array<char, N>& line, int line_number, Random& random) {
  for (char& symbol : line)
    symbol = static_cast<char>(GrammarLineFirstSymbol(line_number) +
                               random.Below(GrammarLineAlphabetSize(line_number)));
}

void DrawGrammarRules(LsysGrammar& grammar, Random& random) {
  DrawLine(grammar.axiom, 0, random);
  for (int rule = 0; rule < 5; ++rule)
    DrawLine(grammar.rules[static_cast<std::size_t>(rule)], rule + 1, random);
}

template <std::size_t N>
void WriteLine(TextWriter& out, const std::array<char, N>& line) {
  // The array has no terminating zero, so the length has to come from N.
  out.Write(std::string_view(line.data(), N));
  out.EndLine();
}

void WriteGrammar(TextWriter& out, const LsysGrammar& grammar) {
  WriteLine(out, grammar.axiom);
  for (const auto& rule : grammar.rules) WriteLine(out, rule);
  WriteLine(out, grammar.terminal);
}

}  // namespace

LsysGenotype DrawLsysGenotype(const WorldOptionsRecord& options, Random& random) {
  LsysGenotype genotype;
  DrawGrammarRules(genotype.connection, random);
  // Each letter takes one draw to choose its alphabet and a second to choose the letter in it.
  for (char& letter : genotype.connection.terminal) {
    letter = random.Chance(options.init_cp)
                 ? static_cast<char>('a' + random.Below(16))
                 : kSparseTerminals[static_cast<std::size_t>(
                       random.Below(static_cast<int>(kSparseTerminals.size())))];
  }
  DrawGrammarRules(genotype.value, random);
  DrawLine(genotype.value.terminal, kGrammarLines - 1, random);
  for (int& value : genotype.value_table) value = RandomConnectionValue(options, random);
  return genotype;
}

void WriteLsysGenotype(TextWriter& out, const LsysGenotype& genotype) {
  WriteGrammar(out, genotype.connection);
  WriteGrammar(out, genotype.value);
  for (int value : genotype.value_table) {
    out.WriteInt(value);
    out.Put(' ');
  }
  out.EndLine();
}

}  // namespace ravlox
