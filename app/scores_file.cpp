/*
 * Writes, repairs and reads back a table of food and bumps by generation and animat. A run calls
 * PrepareScoresFile before its first AppendScores, which cuts back the tail of the file so that a
 * generation evaluated again does not get its rows twice. ReadScoresFile is strict: a damaged line
 * that has its line end raises an error instead of being passed over.
 */
#include "app/scores_file.h"

#include <charconv>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

#include "brain/animat_record.h"
#include "platform/files.h"
#include "platform/text_writer.h"

namespace ravlox {

namespace {

// Takes one number and its separator off the front of `text`, so that calls can be chained along a
// row; a separator of 0 marks the last field, after which nothing may remain.
template <typename Int>
bool ReadNumber(std::string_view& text, Int& value, char separator) {
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || ptr == text.data()) return false;
  text.remove_prefix(static_cast<std::size_t>(ptr - text.data()));
  if (separator == 0) return text.empty();
  if (text.empty() || text.front() != separator) return false;
  text.remove_prefix(1);
  return true;
}

// A row without its line end, or nothing for the header or anything else.
std::optional<AnimatScore> ParseScoresRow(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  AnimatScore s;
  if (!ReadNumber(line, s.generation, '\t') || !ReadNumber(line, s.animat, '\t') ||
      !ReadNumber(line, s.food, '\t') || !ReadNumber(line, s.bumps, 0))
    return std::nullopt;
  if (s.generation < 0 || s.animat < 1 || s.animat > kAnimats) return std::nullopt;
  return s;
}

// The generation of the line from `start` to `end`, or nothing for the header or garbage.
std::optional<int> LineGeneration(std::string_view text, std::size_t start, std::size_t end) {
  int g = 0;
  const auto [ptr, ec] = std::from_chars(text.data() + start, text.data() + end, g);
  // The end is tested before `*ptr` is read, since the digits may run up to the end of the line.
  if (ec != std::errc() || ptr == text.data() + start || ptr == text.data() + end || *ptr != '\t')
    return std::nullopt;
  return g;
}

}  // namespace

void AppendScores(const std::string& path, int generation, const AnimatRecordTable& records) {
  std::error_code error;
  // Taken before the writer opens the file; a missing file has no size and sets `error`, which
  // calls for the header too.
  const bool needs_header = std::filesystem::file_size(path, error) == 0 || error;
  TextWriter scores(path, TextWriter::Mode::kAppend);
  if (needs_header) scores.WriteLine(kScoresHeader);
  for (int n = 1; n <= kAnimats; ++n) {
    scores.WriteInt(generation);
    scores.Put('\t');
    scores.WriteInt(n);
    scores.Put('\t');
    scores.WriteInt(records[n].FoodEaten);
    scores.Put('\t');
    scores.WriteInt(records[n].Bumps);
    scores.EndLine();
  }
  scores.CloseSynced();
}

void PrepareScoresFile(const std::string& path, int generation) {
  if (!FileExists(path)) {
    TextWriter scores(path);
    scores.WriteLine(kScoresHeader);
    scores.CloseSynced();
    return;
  }
  const std::string text = ReadWholeFile(path);
  std::size_t keep = text.size();
  if (keep > 0 && text[keep - 1] != '\n') {
    const std::size_t nl = text.rfind('\n');
    keep = nl == std::string::npos ? 0 : nl + 1;
  }
  // the rows of the generation evaluated again are at the end
  while (keep > 0) {
    // `keep - 2` steps over the line end at `keep - 1` to find the one before it: for a line at 30
    // to 44, keep is 45, nl 29 and start 30.
    const std::size_t nl = keep >= 2 ? text.rfind('\n', keep - 2) : std::string::npos;
    const std::size_t start = nl == std::string::npos ? 0 : nl + 1;
    const auto g = LineGeneration(text, start, keep);
    // The header has no leading number, so it ends the walk too.
    if (!g || *g != generation) break;
    keep = start;
  }
  if (keep == text.size()) return;
  // With no whole line left, the header is written anew.
  WriteFileAtomically(path, keep == 0 ? std::string(kScoresHeader) + "\r\n" : text.substr(0, keep));
}

std::vector<AnimatScore> ReadScoresFile(const std::string& path) {
  const std::string text = ReadWholeFile(path);
  std::vector<AnimatScore> rows;
  rows.reserve(text.size() / 12);
  std::size_t start = 0;
  for (long number = 1; start < text.size(); ++number) {
    const std::size_t nl = text.find('\n', start);
    if (nl == std::string::npos) break;  // still being written
    const std::string_view line(text.data() + start, nl - start);
    start = nl + 1;
    if (number == 1 && (line == kScoresHeader || line == std::string(kScoresHeader) + "\r"))
      continue;
    const auto row = ParseScoresRow(line);
    if (!row) {
      throw FileError(path, "line " + std::to_string(number) +
                                " is not a scores row \"generation animat food bumps\"");
    }
    rows.push_back(*row);
  }
  return rows;
}

}  // namespace ravlox
