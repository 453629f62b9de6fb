#pragma once
// What a replay needs of the last completed generation, kept in the temp folder: its
// population file as it was evaluated, and the seeds of its world and of every life.

#include <cstdint>
#include <string>

#include "app/evaluation.h"

namespace ravlox {

struct ReplayRecord {
  int generation = 0;
  std::string world_type;
  std::uint64_t world_seed = 0;
  LifeSeeds life_seeds{};
  // the scores the evaluation gave, entry i for animat i
  std::array<int, kAnimats + 1> food{};
  std::array<int, kAnimats + 1> bumps{};
};

// temp folder / npf file name + ".replay" and + ".previous" (the evaluated population).
std::string ReplayRecordFile(const std::string& population_file);
std::string PreviousPopulationFile(const std::string& population_file);

void WriteReplayRecord(const std::string& path, const ReplayRecord& record);
// Raises FileError naming the file when it is missing or malformed.
ReplayRecord ReadReplayRecord(const std::string& path);

}  // namespace ravlox
