#pragma once
// A folder of a test's own: made unique under the temp directory, removed with all it holds
// when the object goes, whether the test passed, failed or threw.

#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

namespace ravlox::testing {

class ScratchFolder {
 public:
  // "ravlox-PREFIX-XXXXXX" under `base`; the prefix only says in a listing whose folder it is.
  explicit ScratchFolder(
      const std::string& prefix = "test",
      const std::filesystem::path& base = std::filesystem::temp_directory_path()) {
    std::string pattern = (base / ("ravlox-" + prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      throw std::system_error(errno, std::generic_category(), "cannot make " + pattern);
    }
    path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // The folder's path with a separator at its end, as the core's folder names are written.
  std::string Text() const { return path_.string() + "/"; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace ravlox::testing
