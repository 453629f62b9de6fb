#pragma once
// Shared by both development paths: finding an animat's section, and errors that name it.

#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/text_reader.h"

namespace ravlox {

// How every section header of a population file starts.
inline constexpr std::string_view kSectionHeaderStart = "[Herbivore ";

// The header of animat n's section: "[Herbivore " + n + "]".
inline std::string SectionHeader(int n) {
  return std::string(kSectionHeaderStart) + std::to_string(n) + "]";
}

// Reads lines forward until one contains the section header of `animat`, or the file ends.
inline void SkipToAnimatSection(TextReader& population, int animat) {
  population.SkipPastLineContaining(SectionHeader(animat));
}

// The error again, with the animat named before the problem.
[[noreturn]] inline void ThrowForAnimat(const FileError& error, int animat) {
  // what() is "File \"PATH\": PROBLEM"
  const std::string text = error.what();
  const std::string prefix = "File \"" + error.Path() + "\": ";
  const std::string problem =
      text.compare(0, prefix.size(), prefix) == 0 ? text.substr(prefix.size()) : text;
  throw FileError(error.Path(), "animat " + std::to_string(animat) + ": " + problem);
}

}  // namespace ravlox
