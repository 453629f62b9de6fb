/*
 * Writes and reads the replay record, a text of "KEY VALUE" lines: generation, world, world seed,
 * then one line for each life. The reader expects the keys in just the order the writer puts them,
 * so the two functions have to change together. It takes each line through Field and turns the
 * numbers into values with Number, both of which raise a FileError naming the record.
 */
#include "app/replay_record.h"

#include <charconv>

#include "genetics/population_values.h"
#include "platform/files.h"
#include "platform/text_reader.h"

namespace ravlox {

namespace {

// The suffix follows the full file name, extension included: "a.npf" gives "a.npf.replay" in the
// temp folder.
std::string TempPathOf(const std::string& population_file, const char* suffix) {
  return TempFolderOf(population_file) + FileNameOf(population_file) + suffix;
}

// "KEY VALUE" with the expected key; the value.
std::string Field(TextReader& reader, const std::string& key, const std::string& path) {
  // The blank is compared along with the key, so "worldseed 7" is not taken for a "world" line.
  std::string line;
  if (!reader.ReadLine(line) || line.compare(0, key.size() + 1, key + " ") != 0)
    throw FileError(path, "expected a line \"" + key + " ...\"");
  return line.substr(key.size() + 1);
}

template <class T>
T Number(const std::string& text, const std::string& path) {
  T value{};
  // The whole text has to be used up: "12x" stops at the x and is refused, as are an empty text, a
  // leading blank and a value too large for T.
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || ptr != text.data() + text.size())
    throw FileError(path, "\"" + text + "\" is not a whole number");
  return value;
}

}  // namespace

std::string ReplayRecordFile(const std::string& population_file) {
  return TempPathOf(population_file, ".replay");
}

std::string PreviousPopulationFile(const std::string& population_file) {
  return TempPathOf(population_file, ".previous");
}

void WriteReplayRecord(const std::string& path, const ReplayRecord& record) {
  // The world type is written as it is and read back as the rest of its line, so it may hold
  // blanks but no line break.
  std::string text = "generation " + std::to_string(record.generation) + "\r\nworld " +
                     record.world_type + "\r\nworldseed " + std::to_string(record.world_seed) +
                     "\r\n";
  for (int i = 1; i <= kAnimats; ++i) {
    const auto k = static_cast<std::size_t>(i);
    text += "life " + std::to_string(i) + " " + std::to_string(record.life_seeds[k]) + " " +
            std::to_string(record.food[k]) + " " + std::to_string(record.bumps[k]) + "\r\n";
  }
  // a record that a power loss cut is refused by the replay, which names it
  ReplaceFileUnflushed(path, text);
}

ReplayRecord ReadReplayRecord(const std::string& path) {
  TextReader reader(path);
  ReplayRecord record;
  record.generation = Number<int>(Field(reader, "generation", path), path);
  record.world_type = Field(reader, "world", path);
  record.world_seed = Number<std::uint64_t>(Field(reader, "worldseed", path), path);
  for (int i = 1; i <= kAnimats; ++i) {
    // "N SEED FOOD BUMPS"
    const std::string value = Field(reader, "life", path);
    // For "3 77 12 4" the blanks are at 1, 4 and 7, which gives life 3, seed 77, food 12 and bumps
    // 4. The leading number must equal i, so lives cannot be swapped or left out.
    std::size_t a = value.find(' '), b = value.find(' ', a + 1), c = value.find(' ', b + 1);
    if (c == std::string::npos || Number<int>(value.substr(0, a), path) != i)
      throw FileError(path, "expected the seed and scores of life " + std::to_string(i));
    // Entry k belongs to animat k; entry 0 is not used and keeps its 0.
    const auto k = static_cast<std::size_t>(i);
    record.life_seeds[k] = Number<std::uint64_t>(value.substr(a + 1, b - a - 1), path);
    record.food[k] = Number<int>(value.substr(b + 1, c - b - 1), path);
    record.bumps[k] = Number<int>(value.substr(c + 1), path);
  }
  return record;
}

}  // namespace ravlox
