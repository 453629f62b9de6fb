#include "app/generation_report.h"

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
  return std::llrint(static_cast<double>(value));
}

// The generation number of a statistics row, or nothing for a header or garbage.
std::optional<int> RowGeneration(std::string_view row) {
  std::size_t tab = row.find('\t');
  return ParseIniInt(row.substr(0, tab));
}

}  // namespace

GenerationSummary SummariseGeneration(const AnimatRecordTable& records) {
  float max_food = 0.0f, max_bumps = 0.0f, sum_food = 0.0f, sum_bumps = 0.0f;
  for (int i = 1; i <= kAnimats; ++i) {
    const AnimatRecord& r = records[i];
    if (static_cast<float>(r.FoodEaten) > max_food) max_food = static_cast<float>(r.FoodEaten);
    if (static_cast<float>(r.Bumps) > max_bumps) max_bumps = static_cast<float>(r.Bumps);
    sum_food = static_cast<float>(static_cast<double>(sum_food) + r.FoodEaten);
    sum_bumps = static_cast<float>(static_cast<double>(sum_bumps) + r.Bumps);
  }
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

void WriteGenerationReport(MainWindow& window, const AnimatRecordTable& records, int generation) {
  const std::string g = std::to_string(generation);
  window.Memo2Append("----------------------------");
  window.Memo2Append("Report for generation: " + g);
  const GenerationSummary s = SummariseGeneration(records);
  const std::string row = FormatStatisticsRow(generation, s);
  TextWriter statistics(Population.StatisticsFile, TextWriter::Mode::kAppend);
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
  std::size_t keep = text.size();
  // a last line without its line end was cut short
  if (keep > 0 && text[keep - 1] != '\n') {
    std::size_t nl = text.rfind('\n');
    keep = nl == std::string::npos ? 0 : nl + 1;
  }
  if (keep > 0) {
    std::size_t end = keep - 1;  // the '\n' of the last whole line
    std::size_t start = text.rfind('\n', end == 0 ? 0 : end - 1);
    start = (start == std::string::npos || start >= end) ? 0 : start + 1;
    std::string_view last(text.data() + start, end - start);
    if (!last.empty() && last.back() == '\r') last.remove_suffix(1);
    if (start > 0 && RowGeneration(last) == generation) keep = start;
  }
  if (keep != text.size()) WriteFileAtomically(path, std::string_view(text).substr(0, keep));
}

}  // namespace ravlox
