#pragma once
// The scores file: every animat's food and bumps of each evaluated generation, one row
// "generation animat food bumps" per animat after the header, tab-separated, CR LF.

#include <string>
#include <vector>

namespace ravlox {

struct AnimatRecordTable;

constexpr const char* kScoresHeader = "generation\tanimat\tfood\tbumps";

struct AnimatScore {
  int generation = 0;
  int animat = 0;
  long long food = 0, bumps = 0;
};

// Appends the generation's rows, after the header when the file is new or empty, and
// flushes them to disk.
void AppendScores(const std::string& path, int generation, const AnimatRecordTable& records);
// Before a run writes to the file: the header alone when it is missing; else drops a last
// line that a kill cut short and the rows of `generation` at its end, written by an
// evaluation whose breeding never finished and which is about to be evaluated again.
void PrepareScoresFile(const std::string& path, int generation);
// The rows of the file, in order. A last line without its line end is being written (or
// will be dropped by the next run) and is passed over; any other line that is not a row
// raises FileError naming the file and the line.
std::vector<AnimatScore> ReadScoresFile(const std::string& path);

}  // namespace ravlox
