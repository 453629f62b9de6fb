/*
 * Sets up a population in a scratch folder and supplies the genotype texts that the tests write,
 * along with the readers that check what comes back. The builders can vary separators, line ends
 * and trailers to imitate different inputs, while the readers accept one exact output form and
 * report a test failure for anything else. After such a failure they return a short or empty
 * result instead of stopping the test, so callers should assert the size before they index into
 * it.
 */
#pragma once
// A population in a fresh folder under the temp directory, and genotype texts to feed the
// routines.

#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "genetics/phase_inputs.h"
#include "genetics/population_values.h"
#include "platform/files.h"
#include "settings/world_options.h"
#include "support/scratch_folder.h"

namespace ravlox::testing {

class GeneticsTest : public ::testing::Test {
 protected:
  // The order matters: the population file is built from PopulationFolder, and TempFolder is given
  // Population, so name and folder are filled in first. File names are appended without a
  // separator, which relies on the folder text ending in one.
  void SetUp() override {
    std::filesystem::create_directories(folder_ / "_temp");
    Population.PopulationName = "pop";
    Population.PopulationFolder = folder_.Text();
    Population.PopulationFile = Population.PopulationFolder + "pop.npf";
    Population.PopulationWorkCopy = ravlox::TempFolder(Population) + "pop.npf";
  }
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }

  ScratchFolder folder_{"genetics"};
  // the settings and the population values the routines under test are given
  WorldOptionsRecord WorldOptions;
  RunParametersRecord RunParameters;
  PopulationValuesRecord Population;
  // the inputs of a breeding from generation g
  PhaseInputs Phase(int g, int threads = 0) const {
    return {WorldOptions, RunParameters, Population, g, threads};
  }
};

// Binary mode keeps LF and CR LF exactly as given on every platform. The temporary stream closes
// at the end of the statement, so the file can be read as soon as this returns.
inline void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadText(const std::string& path) {
  return ReadWholeFile(path);
}

// Lines without their ends; every line must end in CR LF.
inline std::vector<std::string> ReadLines(const std::string& path) {
  const std::string text = ReadText(path);
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    // Text left over without a CR LF is reported and dropped, and the lines before it are still
    // returned. An empty line counts: "a\r\n\r\n" gives "a" and "", while an empty file gives no
    // lines.
    std::size_t nl = text.find("\r\n", pos);
    EXPECT_NE(nl, std::string::npos) << path << " has a line without CR LF";
    if (nl == std::string::npos) break;
    lines.push_back(text.substr(pos, nl - pos));
    pos = nl + 2;
  }
  return lines;
}

struct Entry {
  int flag;
  int value;
  bool operator==(const Entry&) const = default;
};

// A Matrix genotype with `separator` between flag and value and the given trailer line.
inline std::string MatrixGenotypeText(const std::function<Entry(int)>& entry,
                                      const std::string& separator = "  ",
                                      const std::string& end_of_matrix = "-1  -1",
                                      const std::string& line_end = "\r\n") {
  // The text has 65572 lines: the size 256, 256 * 256 = 65536 entries, the end-of-matrix line, 1
  // to 26, -1, 251 to 256 and -1.
  std::string text = "256" + line_end;
  for (int k = 0; k < 65536; ++k) {
    const Entry e = entry(k);
    text += std::to_string(e.flag) + separator + std::to_string(e.value) + line_end;
  }
  text += end_of_matrix + line_end;
  for (int i = 1; i <= 26; ++i) text += std::to_string(i) + line_end;
  text += "-1" + line_end;
  for (int i = 251; i <= 256; ++i) text += std::to_string(i) + line_end;
  text += "-1" + line_end;
  return text;
}

// The entries of a Matrix genotype file, checking its line count and trailer.
inline std::vector<Entry> MatrixEntries(const std::string& path,
                                        const std::string& end_of_matrix = "-1   -1") {
  const std::vector<std::string> lines = ReadLines(path);
  EXPECT_EQ(lines.size(), 65572u);
  std::vector<Entry> entries;
  // EXPECT_EQ does not leave the function, so this return keeps the fixed line numbers below from
  // reading past the vector.
  if (lines.size() != 65572u) return entries;
  EXPECT_EQ(lines[0], "256");
  for (int k = 0; k < 65536; ++k) {
    const std::string& line = lines[static_cast<std::size_t>(k + 1)];
    Entry e{};
    const char* end = line.data() + line.size();
    auto first = std::from_chars(line.data(), end, e.flag);
    // The length test comes first so that both blanks and at least one more character exist before
    // they are read. from_chars skips no blanks, so "1  -10" passes while a third blank or
    // anything after the value fails.
    const bool normalised = first.ec == std::errc() && end - first.ptr > 2 && first.ptr[0] == ' ' &&
                            first.ptr[1] == ' ' &&
                            std::from_chars(first.ptr + 2, end, e.value).ptr == end;
    if (!normalised) {
      // Stops at the first bad entry, which avoids up to 65536 failures for one wrong format.
      ADD_FAILURE() << "entry " << k << " is \"" << line << "\"";
      return {};
    }
    entries.push_back(e);
  }
  EXPECT_EQ(lines[65537], end_of_matrix);
  for (int i = 1; i <= 26; ++i)
    EXPECT_EQ(lines[static_cast<std::size_t>(65537 + i)], std::to_string(i));
  EXPECT_EQ(lines[65564], "-1");
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(lines[static_cast<std::size_t>(65565 + i)], std::to_string(251 + i));
  EXPECT_EQ(lines[65571], "-1");
  return entries;
}

// The 35 trailer lines of a bred genotype.
inline std::vector<std::string> BredTrailer() {
  // Three blanks here, as in the default of MatrixEntries; MatrixGenotypeText writes two by
  // default.
  std::vector<std::string> lines = {"-1   -1"};
  for (int i = 1; i <= 26; ++i) lines.push_back(std::to_string(i));
  lines.push_back("-1");
  for (int i = 251; i <= 256; ++i) lines.push_back(std::to_string(i));
  lines.push_back("-1");
  return lines;
}

// An Lsys genotype of 15 lines: grammar lines and a value table, each value then a blank.
struct LsysText {
  std::vector<std::string> grammar;  // 14 lines
  std::vector<int> values;           // 64

  std::string Text(bool with_trailer = false) const {
    std::string text;
    for (const std::string& line : grammar) text += line + "\r\n";
    // The blank also follows the last value, so the table line ends in a blank before its CR LF.
    // Tests compare whole files, so it has to stay.
    for (int v : values) text += std::to_string(v) + " ";
    text += "\r\n";
    if (with_trailer)
      for (const std::string& line : BredTrailer()) text += line + "\r\n";
    return text;
  }
};

// Even table positions hold seed_value and odd ones 100, so samples with different seeds differ in
// 32 of their 64 values.
inline LsysText SampleLsys(int seed_value) {
  LsysText g;
  const std::vector<std::string> grammar = {"ABCD",
                                            "EFGHHGFEEEFFGGHH",
                                            "IJKLIJKLIJKLIJKL",
                                            "MNOPPONMMNOPPONM",
                                            "QRSTQRSTTSRQTSRQ",
                                            "UVWXXWVUUVWXXWVU",
                                            "abcdefghijklmnop"};
  g.grammar = grammar;
  // Runs over the local vector, not g.grammar, because appending to a vector while iterating over
  // it would invalidate the iterators.
  for (const std::string& line : grammar) g.grammar.push_back(line);
  g.grammar[7] = "DCBA";
  g.grammar[13] = "ponmlkjihgfedcba";
  for (int i = 0; i < 64; ++i) g.values.push_back(i % 2 == 0 ? seed_value : 100);
  return g;
}

}  // namespace ravlox::testing
