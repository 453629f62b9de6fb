#pragma once
// What the fuzz targets share: a scratch folder of their own, and the rule that bad input
// may raise only the errors that name the file.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace ravlox::fuzz {

// A folder for this process's files, on tmpfs when there is one.
inline const std::string& ScratchFolder() {
  static const std::string folder = [] {
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                           ? "/dev/shm"
                                           : std::filesystem::temp_directory_path();
    const std::filesystem::path path = base / ("ravlox-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    return path.string() + "/";
  }();
  return folder;
}

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Runs `body`; a FileError or std::runtime_error that names `file` is a sound answer to bad
// input, anything else (another exception, or a message without the file) is a finding.
template <class Body>
void ExpectSoundAnswer(const std::string& file, Body&& body) {
  try {
    body();
  } catch (const std::runtime_error& e) {
    if (std::string_view(e.what()).find(file) == std::string_view::npos) __builtin_trap();
  }
}

}  // namespace ravlox::fuzz
