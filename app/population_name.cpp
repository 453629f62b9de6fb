/*
 * Decides whether a population name can be used as part of a file name.
 */
#include "app/population_name.h"

namespace ravlox {

// The first test that fails gives the reason. The length counts bytes: 240 + 15 = 255 passes, 241
// is refused.
std::optional<std::string> PopulationNameProblem(const std::string& name) {
  if (name.empty()) return "it is empty";
  for (const char ch : name) {
    // Where char is signed, a byte above 0x7F would be negative and count as a control character.
    const auto c = static_cast<unsigned char>(ch);
    if (c == '/' || c == '\\') return "it holds a path separator";
    if (c < 0x20 || c == 0x7F) return "it holds a control character";
  }
  if (name.find("..") != std::string::npos) return "it holds \"..\"";
  const char first = name.front(), last = name.back();
  if (first == ' ' || last == ' ') return "it begins or ends with a blank";
  if (first == '.' || last == '.') return "it begins or ends with a dot";
  // the longest file made from it is the name + "cg4h240.ncf.new"
  if (name.size() + 15 > 255) return "it is too long for a file name";
  return std::nullopt;
}

}  // namespace ravlox
