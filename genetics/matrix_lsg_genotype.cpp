/*
 * Turns an L-system genotype into matrix text by expanding its two grammars into a flag stream and
 * a value stream, merging them, and writing one line per pair.
 */
#include "genetics/matrix_lsg_genotype.h"

#include "genetics/genotype_format.h"

namespace ravlox {

void WriteMatrixLsgGenotype(TextWriter& out, const LsysGenotype& genotype,
                            const std::string& temp_folder, GrammarStreams& flags,
                            GrammarStreams& values) {
  ExpandGrammar(genotype.connection, ConnectionTerminalTable(), DevelopmentWorkFile(temp_folder, 1),
                DevelopmentWorkFile(temp_folder, 2), flags);
  ExpandGrammar(genotype.value, ValueTerminalTable(genotype.value_table),
                DevelopmentWorkFile(temp_folder, 3), DevelopmentWorkFile(temp_folder, 4), values);
  // Work file 1 already served the connection expansion and is reused here, so the merge must come
  // after both expansions.
  MergeMatrixStreams(flags, values, DevelopmentWorkFile(temp_folder, 1));
  // the merged pairs are the ones just written to "mknet1.tmp"
  out.WriteLine("256");
  for (int k = 0; k < kConnectionEntries; ++k)
    WriteConnectionEntry(out, flags.Value(k), values.Value(k));
  WriteGenotypeTrailer(out, kCreatedEndOfMatrixLine);
}

}  // namespace ravlox
