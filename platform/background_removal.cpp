#include "platform/background_removal.h"

#include <filesystem>
#include <system_error>

#include "platform/files.h"

namespace ravlox {

void BackgroundRemoval::Start(const std::string& folder) {
  task_.Start([folder] {
    // what stays is found and reported by the next RemoveFolderNow of this folder
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  });
}

void BackgroundRemoval::Wait() {
  task_.Wait();
}

void RemoveFolderNow(const std::string& folder) {
  std::error_code error;
  std::filesystem::remove_all(folder, error);
  if (error) throw FileError(folder, "cannot remove the folder: " + error.message());
}

}  // namespace ravlox
