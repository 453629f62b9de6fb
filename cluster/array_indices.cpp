/*
 * Converts between ascending run numbers and their compact list text: {0,1,2,3,5} becomes "0-3,5"
 * and back. The parser is strict, so an empty item, a repeat or a number out of order throws
 * instead of being skipped.
 */
#include "cluster/array_indices.h"

#include <charconv>
#include <stdexcept>

namespace ravlox {

std::string FormatArrayIndices(const std::vector<int>& runs) {
  std::string text;
  for (std::size_t i = 0; i < runs.size();) {
    // Moves to the end of the stretch of consecutive numbers that begins at i; two in a row
    // already make a range, "4-5".
    std::size_t last = i;
    while (last + 1 < runs.size() && runs[last + 1] == runs[last] + 1) ++last;
    if (!text.empty()) text += ',';
    text += std::to_string(runs[i]);
    if (last > i) text += '-' + std::to_string(runs[last]);
    i = last + 1;
  }
  return text;
}

namespace {

// One number of at most 9 digits, so that a range end plus one cannot overflow.
int ParseIndex(std::string_view text, std::string_view whole) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || text.size() > 9 || error != std::errc() || end != text.data() + text.size())
    throw std::invalid_argument("bad run list \"" + std::string(whole) + "\"");
  return value;
}

}  // namespace

std::vector<int> ParseArrayIndices(std::string_view text) {
  std::vector<int> runs;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    const std::string_view item = text.substr(start, comma - start);
    const std::size_t dash = item.find('-');
    const int first = ParseIndex(item.substr(0, dash), text);
    const int last =
        dash == std::string_view::npos ? first : ParseIndex(item.substr(dash + 1), text);
    // A doubled dash as in "3--4" parses as 3 and -4 and fails the first test. The size sum is one
    // less than the new size, so exactly kMaxArrayRuns still pass, and a huge range is refused
    // before it is expanded.
    if (last < first || (!runs.empty() && first <= runs.back()) ||
        runs.size() + static_cast<std::size_t>(last - first) >= kMaxArrayRuns)
      throw std::invalid_argument("bad run list \"" + std::string(text) + "\"");
    for (int run = first; run <= last; ++run) runs.push_back(run);
    if (comma == std::string_view::npos) return runs;
    start = comma + 1;
  }
}

}  // namespace ravlox
