#pragma once
// The two genetic alphabets. `GeneticAlphabetType` holds one as text, as the settings file
// and the population file do; this is the one place where that text is read.

#include <optional>
#include <string_view>

namespace ravlox {

enum class GeneticAlphabet { kMatrix, kLsys };

// "Matrix" or "Lsys", as they are written; nothing for any other text.
inline std::optional<GeneticAlphabet> ParseGeneticAlphabet(std::string_view text) {
  if (text == "Matrix") return GeneticAlphabet::kMatrix;
  if (text == "Lsys") return GeneticAlphabet::kLsys;
  return std::nullopt;
}

// The alphabet that development, crossover and mutation take a text for: any text but
// "Lsys" is Matrix.
inline GeneticAlphabet GeneticAlphabetOrMatrix(std::string_view text) {
  return ParseGeneticAlphabet(text).value_or(GeneticAlphabet::kMatrix);
}

// The name written into population files.
constexpr const char* GeneticAlphabetName(GeneticAlphabet alphabet) {
  return alphabet == GeneticAlphabet::kLsys ? "Lsys" : "Matrix";
}

}  // namespace ravlox
