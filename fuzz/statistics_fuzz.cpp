// The statistics file: its repair before a run appends, and its reader. The first byte is
// the generation about to be evaluated; the rest is the file.

#include <cstdint>
#include <fstream>

#include "app/generation_report.h"
#include "app/statistics_file.h"
#include "fuzz/fuzz_support.h"
#include "platform/files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ravlox;
  if (size == 0) return 0;
  const int generation = data[0] % 8;
  const std::string_view text = fuzz::AsText(data + 1, size - 1);
  const std::string path = fuzz::ScratchFolder() + "pop.dat";
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(text.data(), text.size());
  fuzz::ExpectSoundAnswer(path, [&] {
    RepairStatisticsFile(path, generation);
    const std::string repaired = ReadWholeFile(path);
    // only a tail is cut, and what stays ends in a line end
    if (text.substr(0, repaired.size()) != repaired) __builtin_trap();
    if (!repaired.empty() && repaired.back() != '\n') __builtin_trap();
    ReadStatisticsFile(path);
  });
  ParseStatistics(text);
  return 0;
}
