#include "genetics/genotype_format.h"

#include <array>
#include <string>

namespace ravlox {

namespace {

// Every entry line a genotype normally holds (flag 0 or 1, value -10..100), ready made: an
// entry is then one buffer copy.
constexpr int kLowestValue = -10;
constexpr int kHighestValue = 100;
constexpr int kValues = kHighestValue - kLowestValue + 1;

const std::array<std::string, 2 * kValues>& EntryLines() {
  static const std::array<std::string, 2 * kValues> lines = [] {
    std::array<std::string, 2 * kValues> made;
    for (int flag = 0; flag <= 1; ++flag)
      for (int value = kLowestValue; value <= kHighestValue; ++value)
        made[static_cast<std::size_t>(flag * kValues + value - kLowestValue)] =
            std::to_string(flag) + "  " + std::to_string(value) + "\r\n";
    return made;
  }();
  return lines;
}

template <typename Out>
void WriteEntry(Out& out, int flag, int value) {
  if ((flag == 0 || flag == 1) && value >= kLowestValue && value <= kHighestValue) {
    out.Write(EntryLines()[static_cast<std::size_t>(flag * kValues + value - kLowestValue)]);
    return;
  }
  out.WriteInt(flag);
  out.Write("  ");
  out.WriteInt(value);
  out.EndLine();
}

template <typename Out>
void WriteTrailer(Out& out, std::string_view end_of_matrix_line) {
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

}  // namespace

void WriteConnectionEntry(TextWriter& out, int flag, int value) {
  WriteEntry(out, flag, value);
}
void WriteConnectionEntry(TextBuffer& out, int flag, int value) {
  WriteEntry(out, flag, value);
}
void WriteGenotypeTrailer(TextWriter& out, std::string_view end_of_matrix_line) {
  WriteTrailer(out, end_of_matrix_line);
}
void WriteGenotypeTrailer(TextBuffer& out, std::string_view end_of_matrix_line) {
  WriteTrailer(out, end_of_matrix_line);
}

}  // namespace ravlox
