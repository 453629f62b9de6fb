#pragma once
// The generation report and the statistics file (".dat"), one row per generation.

#include <string>

namespace ravlox {

class MainWindow;
struct AnimatRecordTable;

constexpr const char* kLongStatisticsHeader =
    "generation\tmax food ct\tavg food ct\tmax bump ct\tavg bump ct";
constexpr const char* kShortStatisticsHeader = "gen\tmfct\tafct\tmbct\tabct";

struct GenerationSummary {
  long long max_food, mean_food, max_bumps, mean_bumps;
};

// The four numbers of the report: float sums, means divided in double, ties to even.
GenerationSummary SummariseGeneration(const AnimatRecordTable& records);
// "G\tmax food\tmean food\tmax bumps\tmean bumps"
std::string FormatStatisticsRow(int generation, const GenerationSummary& summary);
// The report lines in Memo2, the row appended to StatisticsFile and shown in Memo1.
void WriteGenerationReport(MainWindow& window, const std::string& statistics_file,
                           const AnimatRecordTable& records, int generation);

// Before a run appends to an existing statistics file: drops a last row that a kill cut
// short (fewer fields than a row), and a last row of `generation` itself, which was
// written by an evaluation whose breeding never finished and is about to be evaluated
// again; a complete last row without its line end gets one. CR, LF and CR LF end lines.
// Rows are otherwise only appended: replacing that one row is a deliberate exception, so
// that a kill between the report and the new generation's files never leaves a generation
// with two rows; a population file put back from an older copy loses that row too.
void RepairStatisticsFile(const std::string& path, int generation);

}  // namespace ravlox
