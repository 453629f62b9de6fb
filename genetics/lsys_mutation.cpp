#include "genetics/lsys_mutation.h"

#include "genetics/genotype_format.h"
#include "genetics/mutation_rates.h"
#include "platform/files.h"
#include "settings/world_options.h"

namespace ravlox {

void MutateGrammar(TextReader& in, TextWriter& out, int p, Random& random) {
  const double scale = WorldOptions.LsysMutationScale;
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

int MutateValueTableEntry(int value, int p2, Random& random) {
  if (DrawPerTenThousand(random) > p2) return value;
  const int rhcp = WorldOptions.rhcp_bias;
  const int racp = WorldOptions.racp_bias;
  if (value == 0 || value == 100) return random.Chance(rhcp) ? random.HardWeight() : value;
  const int x = random.Below(100) + 1;
  const int y = random.Below(100) + 1;
  if (x <= 100 - rhcp) return random.Chance(racp) ? 100 : 0;
  return y <= racp ? random.HardWeight() : value;
}

void MutateLsysGenotype(const std::string& child_path, const std::string& work_path, int g,
                        Random& random) {
  if (!MutatesInGeneration(g)) return;
  const MutationRates rates = MutationRatesFor(g);
  {
    TextWriter work(work_path);
    TextReader child(child_path);
    MutateGrammar(child, work, rates.P1, random);
    MutateGrammar(child, work, rates.P2, random);
    for (int i = 0; i < kValueTableSize; ++i) {
      work.WriteInt(MutateValueTableEntry(child.ReadInt(), rates.P2, random));
      work.Put(' ');
    }
    child.SkipLine();
    work.EndLine();
    WriteGenotypeTrailer(work, kBredEndOfMatrixLine);
    work.Close();
  }
  CopyFile(work_path, child_path);
}

}  // namespace ravlox
