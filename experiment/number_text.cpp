/*
 * Formats a double with std::to_chars, which ignores the locale, so the decimal mark stays a
 * point.
 */
#include "experiment/number_text.h"

#include <charconv>

namespace ravlox {

std::string ShortestText(double value) {
  if (value == 0) value = 0;  // no "-0"
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

}  // namespace ravlox
