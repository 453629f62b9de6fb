#include "genetics/genotype_format.h"

namespace ravlox {

void WriteConnectionEntry(TextWriter& out, int flag, int value) {
  out.WriteInt(flag);
  out.Write("  ");
  out.WriteInt(value);
  out.EndLine();
}

void WriteGenotypeTrailer(TextWriter& out, std::string_view end_of_matrix_line) {
  out.WriteLine(end_of_matrix_line);
  for (int input = 1; input <= 26; ++input) {
    out.WriteInt(input);
    out.EndLine();
  }
  out.WriteLine("-1");
  for (int output = 251; output <= 256; ++output) {
    out.WriteInt(output);
    out.EndLine();
  }
  out.WriteLine("-1");
}

}  // namespace ravlox
