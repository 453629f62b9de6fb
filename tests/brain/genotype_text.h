/*
 * Builds the input texts of the brain tests in memory, so that no test needs a stored population
 * file. A test takes a default genotype, changes single fields, and joins the result of Text() to
 * PopulationHead and Section to get a whole population. The fields are written out unchecked,
 * which lets a test produce wrong counts and lists as easily as valid ones.
 */
#pragma once
// Genotype and population texts for the brain tests, in the stored file formats.

#include <array>
#include <string>
#include <vector>

namespace ravlox::test {

// A Matrix genotype: every entry flag 0 value 0 unless set.
struct MatrixGenotypeText {
  int count = 256;
  // Entries are stored target by target, 256 sources each, which is also the order in which Text()
  // writes them.
  std::vector<std::array<int, 2>> entries = std::vector<std::array<int, 2>>(65536, {0, 0});
  std::vector<int> inputs;
  std::vector<int> outputs;
  std::string end_line = "-1  -1";

  MatrixGenotypeText() {
    for (int k = 1; k <= 26; ++k) inputs.push_back(k);
    for (int k = 251; k <= 256; ++k) outputs.push_back(k);
  }
  // Target and source count from 1. Target 60 with source 3 is entry 59 * 256 + 2 = 15106.
  void Set(int target, int source, int flag, int value) {
    entries[static_cast<std::size_t>((target - 1) * 256 + source - 1)] = {flag, value};
  }
  std::string Text() const {
    std::string text = std::to_string(count) + "\r\n";
    for (const auto& e : entries) {
      text += std::to_string(e[0]) + "  " + std::to_string(e[1]) + "\r\n";
    }
    text += end_line + "\r\n";
    for (int k : inputs) text += std::to_string(k) + "\r\n";
    text += "-1\r\n";
    for (int k : outputs) text += std::to_string(k) + "\r\n";
    text += "-1\r\n";
    return text;
  }
};

// An Lsys genotype's 15 lines.
struct LsysGenotypeText {
  std::array<std::string, 7> connection = {"ABCD",
                                           "EFGHEFGHEFGHEFGH",
                                           "IJKLIJKLIJKLIJKL",
                                           "MNOPMNOPMNOPMNOP",
                                           "QRSTQRSTQRSTQRST",
                                           "UVWXUVWXUVWXUVWX",
                                           "abcdefghijklmnop"};
  // Copies the default connection grammar, which works because connection is declared first. A
  // test that changes connection afterwards leaves value as it was.
  std::array<std::string, 7> value = connection;
  std::array<int, 64> table{};

  // Seven connection lines, seven value lines, then all 64 table numbers on one line with a space
  // after each, the last included.
  std::string Text() const {
    std::string text;
    for (const auto& line : connection) text += line + "\r\n";
    for (const auto& line : value) text += line + "\r\n";
    for (int v : table) text += std::to_string(v) + " ";
    return text + "\r\n";
  }
};

// The [Main] lines of a population file; `created` adds the empty line a creator writes.
inline std::string PopulationHead(const std::string& alphabet, bool created = true) {
  return "[Main]\r\nPopulationName=test\r\nPopulationGeneration=0\r\nGeneticAlphabetType=" +
         alphabet + "\r\n" + (created ? "\r\n" : "");
}

inline std::string Section(int n, const std::string& genotype) {
  return "[Herbivore " + std::to_string(n) + "]\r\n" + genotype;
}

}  // namespace ravlox::test
