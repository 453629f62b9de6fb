/*
 * Turns connection entries and the closing lists into the text lines of a genotype, for a
 * TextWriter or a TextBuffer through shared templates. Usual entries are looked up in a table
 * built at compile time, and others are formatted digit by digit. The bulk writer fills a local
 * chunk and appends it to the buffer's string, giving the same bytes as entry-by-entry calls.
 */
#include "genetics/genotype_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <string>

namespace ravlox {

namespace {

// Every usual entry's line ready made: an entry is then one copy of eight bytes, of which
// the line's first `size` count.
constexpr std::size_t kReadyLineBytes = 8;

// Eight bytes are enough for the longest usual lines: "1  -10" and "1  100" have six characters,
// and CR LF makes eight.
struct ReadyLine {
  std::array<char, kReadyLineBytes> bytes{};
  std::size_t size = 0;
};

// Indexed by UsualEntryNumber: flag 0 fills numbers 0..110 and flag 1 fills 111..221, so flag 1
// with value -10 is entry 111.
constexpr std::array<ReadyLine, kUsualEntries> kReadyLines = [] {
  std::array<ReadyLine, kUsualEntries> made{};
  for (int flag = 0; flag <= 1; ++flag) {
    for (int value = kLowestUsualValue; value <= kHighestUsualValue; ++value) {
      ReadyLine& line = made[static_cast<std::size_t>(UsualEntryNumber(flag, value))];
      auto put = [&](char c) { line.bytes[line.size++] = c; };
      put(static_cast<char>('0' + flag));
      put(' ');
      put(' ');
      if (value < 0) put('-');
      const int magnitude = value < 0 ? -value : value;
      if (magnitude >= 100) put(static_cast<char>('0' + magnitude / 100));
      // The test is on the magnitude, not on this digit, so 100 keeps its middle zero: 100 / 10 %
      // 10 = 0.
      if (magnitude >= 10) put(static_cast<char>('0' + magnitude / 10 % 10));
      put(static_cast<char>('0' + magnitude % 10));
      put('\r');
      put('\n');
    }
  }
  return made;
}();

// The ready line of the entry, or nullptr when it is not one of them.
const ReadyLine* ReadyLineOf(int flag, int value) {
  const int number = UsualEntryNumber(flag, value);
  return number < 0 ? nullptr : &kReadyLines[static_cast<std::size_t>(number)];
}

template <typename Out>
void WriteEntry(Out& out, int flag, int value) {
  if (const ReadyLine* line = ReadyLineOf(flag, value)) {
    out.Write(std::string_view(line->bytes.data(), line->size));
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
void WriteConnectionEntries(TextBuffer& out, std::span<const MatrixEntry> entries) {
  // a chunk of lines at a time, each line written in place of a call per line
  constexpr std::size_t kChunkEntries = 1024;
  // An int takes at most 11 characters, as in -2147483648, so a line never exceeds 26 bytes and a
  // full chunk cannot overflow.
  constexpr std::size_t kLongestLine = 2 * 11 + 4;  // two ints, the blanks and CR LF
  char chunk[kChunkEntries * kLongestLine];
  std::string& text = out.Text();
  text.reserve(text.size() + entries.size() * kReadyLineBytes);
  for (std::size_t first = 0; first < entries.size(); first += kChunkEntries) {
    const std::size_t last = std::min(entries.size(), first + kChunkEntries);
    char* p = chunk;
    for (std::size_t k = first; k < last; ++k) {
      const MatrixEntry& e = entries[k];
      if (const ReadyLine* line = ReadyLineOf(e.flag, e.value)) {
        // Copies a fixed eight bytes even for a shorter line. "0  5" with CR LF has six, so p
        // moves by six and the next line overwrites the two spare bytes; after the last line, the
        // append stops at p and leaves them out.
        std::memcpy(p, line->bytes.data(), kReadyLineBytes);
        p += line->size;
        continue;
      }
      p = std::to_chars(p, p + 11, e.flag).ptr;
      *p++ = ' ';
      *p++ = ' ';
      p = std::to_chars(p, p + 11, e.value).ptr;
      *p++ = '\r';
      *p++ = '\n';
    }
    text.append(chunk, static_cast<std::size_t>(p - chunk));
  }
}

void WriteGenotypeTrailer(TextWriter& out, std::string_view end_of_matrix_line) {
  WriteTrailer(out, end_of_matrix_line);
}
void WriteGenotypeTrailer(TextBuffer& out, std::string_view end_of_matrix_line) {
  WriteTrailer(out, end_of_matrix_line);
}

}  // namespace ravlox
