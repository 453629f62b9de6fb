#pragma once
// The experiment file: [Experiment] Name, Generations, Replicates, Seed; [Settings] stored
// settings fixed for every run; [Vary] stored settings with comma-separated lists, whose
// every combination is one condition.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ravlox {

constexpr long kMaxExperimentRuns = 10000;

struct VariedSetting {
  std::string key;                  // spelled as the settings file spells it
  std::vector<std::string> values;  // as they stand in the file
};

struct ExperimentFile {
  std::string name;
  int generations = 0;  // each run evaluates generations 0 .. generations - 1
  int replicates = 0;
  std::uint64_t seed = 0;
  std::vector<std::pair<std::string, std::string>> fixed;  // key, value
  std::vector<VariedSetting> varied;

  // The product of the list lengths: 1 when nothing varies.
  long Conditions() const;
  long Runs() const { return Conditions() * replicates; }
};

// Raises FileError naming `path`, the line and the key for anything it does not accept.
ExperimentFile ParseExperimentFile(std::string_view text, const std::string& path);
ExperimentFile ReadExperimentFile(const std::string& path);

}  // namespace ravlox
