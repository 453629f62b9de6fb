/*
 * Reads rows of five tab-separated whole numbers, leniently: ParseStatistics drops a line that
 * ParseStatisticsRow cannot take, such as a header, without an error.
 */
#include "app/statistics_file.h"

#include <charconv>

#include "platform/files.h"

namespace ravlox {

std::optional<StatisticsRow> ParseStatisticsRow(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  long long fields[5];
  const char* pos = line.data();
  const char* const end = line.data() + line.size();
  for (int i = 0; i < 5; ++i) {
    if (i > 0) {
      if (pos == end || *pos != '\t') return std::nullopt;
      ++pos;
    }
    // Fails on a number too large for long long, and on a leading space or plus sign, which
    // from_chars does not skip.
    const auto [next, error] = std::from_chars(pos, end, fields[i]);
    if (error != std::errc() || next == pos) return std::nullopt;
    pos = next;
  }
  if (pos != end) return std::nullopt;
  return StatisticsRow{fields[0], fields[1], fields[2], fields[3], fields[4]};
}

std::vector<StatisticsRow> ParseStatistics(std::string_view text) {
  std::vector<StatisticsRow> rows;
  rows.reserve(text.size() / 16);
  while (!text.empty()) {
    const std::size_t end = text.find_first_of("\r\n");
    // Without a line end, `end` is npos and substr takes the rest, so a complete last row counts
    // even when unterminated.
    if (auto row = ParseStatisticsRow(text.substr(0, end))) rows.push_back(*row);
    if (end == std::string_view::npos) break;
    // CR, LF and CR LF all end a line
    text = text.substr(text.compare(end, 2, "\r\n") == 0 ? end + 2 : end + 1);
  }
  return rows;
}

std::vector<StatisticsRow> ReadStatisticsFile(const std::string& path) {
  return ParseStatistics(ReadWholeFile(path));
}

}  // namespace ravlox
