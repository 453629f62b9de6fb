/*
 * Reduces a generation's records to maxima and rounded means, and appends them as one
 * tab-separated row to the statistics file, with the same numbers shown in the memos.
 * RepairStatisticsFile works backwards from the end of the file's text, narrowing a view past a
 * cut last line and then past a row of the given generation. It has to run before that
 * generation's report, or it would drop the row just written.
 */
#include "app/generation_report.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/main_window.h"
#include "brain/animat_record.h"
#include "genetics/population_values.h"
#include "platform/files.h"
#include "platform/text_writer.h"
#include "settings/ini_file.h"

namespace ravlox {

namespace {

long long RoundHalfEven(float value) {
  // llrint follows the current rounding mode, by default ties to even: 2.5 gives 2 and 3.5 gives
  // 4.
  return std::llrint(static_cast<double>(value));
}

constexpr std::size_t kRowFields = 5;

// The generation number of a statistics row, or nothing for a header or garbage.
std::optional<int> RowGeneration(std::string_view row) {
  // Without a tab, find gives npos and substr then takes the whole row.
  std::size_t tab = row.find('\t');
  return ParseIniInt(row.substr(0, tab));
}

bool IsLineEnd(char c) {
  return c == '\r' || c == '\n';
}

// Where the line whose text ends at `end` starts; CR, LF and CR LF all end lines.
std::size_t LineStart(std::string_view text, std::size_t end) {
  // The test for 0 keeps end - 1 from wrapping round to a search of the whole text. In "a\r\nb"
  // with end 4, the LF at 2 is found and the line starts at 3.
  const std::size_t previous =
      end == 0 ? std::string_view::npos : text.find_last_of("\r\n", end - 1);
  return previous == std::string_view::npos ? 0 : previous + 1;
}

}  // namespace

GenerationSummary SummariseGeneration(const AnimatRecordTable& records) {
  float max_food = 0.0f, max_bumps = 0.0f, sum_food = 0.0f, sum_bumps = 0.0f;
  for (int i = 1; i <= kAnimats; ++i) {
    const AnimatRecord& r = records[i];
    if (static_cast<float>(r.FoodEaten) > max_food) max_food = static_cast<float>(r.FoodEaten);
    if (static_cast<float>(r.Bumps) > max_bumps) max_bumps = static_cast<float>(r.Bumps);
    // Added in double but narrowed back to float at each animat, so the running sum keeps float
    // precision.
    sum_food = static_cast<float>(static_cast<double>(sum_food) + r.FoodEaten);
    sum_bumps = static_cast<float>(static_cast<double>(sum_bumps) + r.Bumps);
  }
  // A food sum of 600 over 240 animats is 2.5, reported as 2.
  const float mean_food = static_cast<float>(static_cast<double>(sum_food) / kAnimats);
  const float mean_bumps = static_cast<float>(static_cast<double>(sum_bumps) / kAnimats);
  return {RoundHalfEven(max_food), RoundHalfEven(mean_food), RoundHalfEven(max_bumps),
          RoundHalfEven(mean_bumps)};
}

std::string FormatStatisticsRow(int generation, const GenerationSummary& s) {
  return std::to_string(generation) + "\t" + std::to_string(s.max_food) + "\t" +
         std::to_string(s.mean_food) + "\t" + std::to_string(s.max_bumps) + "\t" +
         std::to_string(s.mean_bumps);
}

void WriteGenerationReport(MainWindow& window, const std::string& statistics_file,
                           const AnimatRecordTable& records, int generation) {
  const std::string g = std::to_string(generation);
  window.Memo2Append("----------------------------");
  window.Memo2Append("Report for generation: " + g);
  const GenerationSummary s = SummariseGeneration(records);
  const std::string row = FormatStatisticsRow(generation, s);
  // a file removed during the run ends it here, before the row and the breeding
  TextWriter statistics(statistics_file, TextWriter::Mode::kAppendExisting);
  statistics.WriteLine(row);
  statistics.CloseSynced();
  window.Memo2Append("Average food count for generation " + g +
                     " is : " + std::to_string(s.mean_food));
  window.Memo2Append("Max individual food count for generation " + g +
                     " is : " + std::to_string(s.max_food));
  window.Memo2Append("Average bump count for generation " + g +
                     " is : " + std::to_string(s.mean_bumps));
  window.Memo2Append("Max individual bump count for generation " + g +
                     " is : " + std::to_string(s.max_bumps));
  window.Memo1Append(row);
}

void RepairStatisticsFile(const std::string& path, int generation) {
  const std::string text = ReadWholeFile(path);
  std::string_view kept(text);
  bool ended = kept.empty() || IsLineEnd(kept.back());
  // a last line without its line end is cut short only when fields are missing
  if (!ended) {
    const std::size_t start = LineStart(kept, kept.size());
    const std::string_view last = kept.substr(start);
    // Fields are one more than tabs: "12\t30\t4" has two tabs, so three fields, and is cut.
    if (static_cast<std::size_t>(std::count(last.begin(), last.end(), '\t')) + 1 < kRowFields) {
      kept = kept.substr(0, start);
      ended = true;
    }
  }
  if (!kept.empty()) {
    std::size_t end = kept.size();
    // Steps back over the final line end, two characters for CR LF and one otherwise; without this
    // LineStart would return the end of the text, not the start of the last row.
    if (ended) end -= kept.size() >= 2 && kept.substr(kept.size() - 2) == "\r\n" ? 2U : 1U;
    const std::size_t start = LineStart(kept, end);
    // A start of 0 means the file's first line, which is kept whatever it holds.
    if (start > 0 && RowGeneration(kept.substr(start, end - start)) == generation) {
      kept = kept.substr(0, start);
      ended = true;
    }
  }
  // An intact file is left untouched.
  if (kept.size() == text.size() && ended) return;
  // a complete last row keeps its values and gets the line end the next row needs
  WriteFileAtomically(path, ended ? std::string(kept) : std::string(kept) + "\r\n");
}

}  // namespace ravlox
