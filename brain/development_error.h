#pragma once
// Errors met while a brain develops name the animat as well as the file.

#include <string>

#include "platform/files.h"

namespace ravlox {

[[noreturn]] inline void ThrowForAnimat(const FileError& error, int animat) {
  // what() is "File \"PATH\": PROBLEM"; keep the problem and put the animat before it
  const std::string text = error.what();
  const std::string prefix = "File \"" + error.Path() + "\": ";
  const std::string problem =
      text.compare(0, prefix.size(), prefix) == 0 ? text.substr(prefix.size()) : text;
  throw FileError(error.Path(), "animat " + std::to_string(animat) + ": " + problem);
}

}  // namespace ravlox
