#include "platform/background_removal.h"

#include <filesystem>
#include <system_error>

#include "platform/files.h"

namespace ravlox {

BackgroundRemoval::~BackgroundRemoval() {
  Wait();
}

void BackgroundRemoval::Start(const std::string& folder) {
  Wait();
  const auto remove = [folder] {
    // what stays is found and reported by the next RemoveFolderNow of this folder
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  };
  try {
    thread_ = std::thread(remove);
  } catch (const std::system_error&) {
    remove();  // no thread to be had: the removal waits, as it did before
  }
}

void BackgroundRemoval::Wait() {
  if (thread_.joinable()) thread_.join();
}

void RemoveFolderNow(const std::string& folder) {
  std::error_code error;
  std::filesystem::remove_all(folder, error);
  if (error) throw FileError(folder, "cannot remove the folder: " + error.message());
}

}  // namespace ravlox
