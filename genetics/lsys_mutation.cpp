/*
 * Copies a genotype from reader to buffer, redrawing some genes on the way. Input is consumed
 * strictly in order, first grammar, second grammar, then value table, so the calls cannot be
 * rearranged. The first grammar mutates with P1, the second grammar and the table with P2.
 */
#include "genetics/lsys_mutation.h"

#include "genetics/genotype_files.h"
#include "genetics/genotype_format.h"
#include "genetics/random_genes.h"
#include "platform/files.h"
#include "settings/world_options.h"

namespace ravlox {

void MutateGrammar(const RunParametersRecord& parameters, TextReader& in, TextBuffer& out, int p,
                   Random& random) {
  const double scale = parameters.LsysMutationScale;
  for (int line = 0; line < kGrammarLines; ++line) {
    const double weight = 8 - line;
    for (int position = 0; position < GrammarLineLength(line); ++position) {
      char symbol = in.ReadChar();
      const double threshold = weight * DrawPerTenThousand(random) * scale;
      if (p >= threshold)
        symbol = static_cast<char>(GrammarLineFirstSymbol(line) +
                                   random.Below(GrammarLineAlphabetSize(line)));
      out.Put(symbol);
    }
    in.SkipLine();
    out.EndLine();
  }
}

int MutateValueTableEntry(const WorldOptionsRecord& options, int value, int p2, Random& random) {
  // The draw is at least 1, so a rate of 0 leaves every value alone.
  if (DrawPerTenThousand(random) > p2) return value;
  const int rhcp = options.rhcp_bias;
  const int racp = options.racp_bias;
  if (value == 0 || value == 100) return random.Chance(rhcp) ? HardWeight(random) : value;
  const int x = random.Below(100) + 1;
  // y is drawn even when the test on x returns first; moving it would shift all later draws. With
  // rhcp 30, x in 1..70 gives 0 or 100, and x in 71..100 lets y decide between a new HardWeight
  // and the old value.
  const int y = random.Below(100) + 1;
  if (x <= 100 - rhcp) return random.Chance(racp) ? 100 : 0;
  return y <= racp ? HardWeight(random) : value;
}

void MutateLsysGenotype(const PhaseInputs& in, std::string_view child_text, const std::string& name,
                        TextBuffer& out, Random& random) {
  const MutationRates rates = MutationRatesFor(in.Options, in.Generation);
  TextReader child(child_text, name);
  MutateGrammar(in.Parameters, child, out, rates.P1, random);
  MutateGrammar(in.Parameters, child, out, rates.P2, random);
  for (int i = 0; i < kValueTableSize; ++i) {
    out.WriteInt(MutateValueTableEntry(in.Options, child.ReadInt(), rates.P2, random));
    out.Put(' ');
  }
  child.SkipLine();
  out.EndLine();
  WriteGenotypeTrailer(out, kBredEndOfMatrixLine);
}

}  // namespace ravlox
