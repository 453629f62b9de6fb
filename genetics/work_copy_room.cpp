#include "genetics/work_copy_room.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

#include "platform/files.h"

namespace ravlox {

namespace {
// below this a population file is written in a moment anyway
constexpr std::uintmax_t kRoomFrom = 8 << 20;
}  // namespace

WorkCopyRoom::~WorkCopyRoom() {
  Wait();
  if (!file_.empty()) {
    std::error_code ignored;
    std::filesystem::remove(file_, ignored);
  }
}

void WorkCopyRoom::Start(const PopulationValuesRecord& population) {
  Wait();
  file_.clear();
  std::error_code error;
  // a bred generation is about as long as the one it is bred from
  const std::uintmax_t size = std::filesystem::file_size(population.PopulationFile, error);
  if (error || size < kRoomFrom) return;
  file_ = WorkCopyRoomFile(population.PopulationWorkCopy);
  try {
    thread_ = std::thread(CreateFileWithRoom, file_, static_cast<std::uint64_t>(size));
  } catch (const std::system_error&) {
    file_.clear();  // without a thread breeding finds the room itself
  }
}

void WorkCopyRoom::Wait() {
  if (thread_.joinable()) thread_.join();
}

bool TakeWorkCopyRoom(const PopulationValuesRecord& population) {
  return TakeSpareFile(WorkCopyRoomFile(population.PopulationWorkCopy),
                       population.PopulationWorkCopy);
}

}  // namespace ravlox
