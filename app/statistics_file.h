#pragma once
// Reading the statistics file back, for plots: its rows of whole numbers, with either
// header, CR LF, LF or CR line ends, and anything that is not a row passed over.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ravlox {

struct StatisticsRow {
  long long generation, max_food, mean_food, max_bumps, mean_bumps;
};

// "G\tmax food\tmean food\tmax bumps\tmean bumps" (a CR at the end allowed); nothing for
// a header or any other line.
std::optional<StatisticsRow> ParseStatisticsRow(std::string_view line);
// Every row of the text, in order.
std::vector<StatisticsRow> ParseStatistics(std::string_view text);
// The rows of the file; raises FileError naming it when it cannot be read.
std::vector<StatisticsRow> ReadStatisticsFile(const std::string& path);

}  // namespace ravlox
