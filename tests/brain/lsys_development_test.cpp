/*
 * Checks DevelopLsysBrain against a second, slower computation of the same result. Reference
 * expands both grammars of a genotype symbol by symbol, turns the letters into flags and values,
 * and pairs these into a matrix body. The fixture compares the work files with those strings, then
 * reads the body with ReadConnectionMatrix and expects the same brain link by link. Further tests
 * cover foreign symbols, consecutive sections in one reader, development without work files, and
 * sections that are missing, cut short or hold a bad number.
 */
#include "brain/lsys_development.h"

#include <gtest/gtest.h>

#include <string_view>

#include "brain/genotype_text.h"
#include "brain/matrix_development.h"
#include "brain/neuron_net.h"
#include "platform/files.h"
#include "platform/random.h"
#include "platform/text_reader.h"
#include "support/scratch_folder.h"

namespace ravlox {
namespace {

using test::LsysGenotypeText;
using test::PopulationHead;
using test::Section;

// The work files as the file-based procedure leaves them, built here step by step from
// strings that stand in for the files.
struct ReferenceFiles {
  // mknet2 holds the flags, mknet3 the letters of the expanded value grammar, mknet4 the values,
  // and mknet1 the matrix body put together from flags and values.
  std::string mknet1, mknet2, mknet3, mknet4;
};

// Replaces each symbol from first to first + 3 by its own four characters of the rule line: with
// first 'E', the symbol 'G' gives characters 8 to 11. Any other symbol adds nothing, so the result
// gets shorter and everything behind it moves forward.
std::string Rewrite(const std::string& current, std::size_t reads, char first,
                    const std::string& rule) {
  std::string next;
  for (std::size_t i = 0; i < reads; ++i) {
    // Reading past the end yields a character outside every symbol range, so a stream that is
    // already short just adds nothing.
    const char c = i < current.size() ? current[i] : '\x1A';
    if (c >= first && c < first + 4)
      next += rule.substr(4 * static_cast<std::size_t>(c - first), 4);
  }
  return next;
}

// X after the six steps, and Y
std::pair<std::string, std::string> ReferenceExpand(const std::array<std::string, 7>& lines,
                                                    const TerminalTable& table) {
  std::string current = lines[0].substr(0, 4);
  const char firsts[6] = {'A', 'E', 'I', 'M', 'Q', 'U'};
  std::size_t reads = 4;
  // The reads go 4, 16, 64 up to 4096, and each symbol read gives at most four, so the last step
  // leaves at most 16384 letters.
  for (int step = 0; step < 6; ++step, reads *= 4) {
    current = Rewrite(current, reads, firsts[step],
                      lines[static_cast<std::size_t>(step + 1)].substr(0, 16));
  }
  std::string y;
  // 16384 letters of four numbers each make the 65536 entries of a 256 by 256 matrix. A character
  // outside 'a' to 'p' writes no number, which moves the later numbers forward.
  for (std::size_t i = 0; i < 16384; ++i) {
    const char c = i < current.size() ? current[i] : '\x1A';
    if (c < 'a' || c > 'p') continue;
    for (int v : table[static_cast<std::size_t>(c - 'a')]) y += std::to_string(v) + " ";
  }
  return {current, y};
}

// Splits at spaces. Runs of spaces and a trailing space give no extra number, and an empty text
// gives an empty list.
std::vector<int> Numbers(const std::string& text) {
  std::vector<int> numbers;
  std::size_t pos = 0;
  while ((pos = text.find_first_not_of(' ', pos)) != std::string::npos) {
    const std::size_t end = text.find(' ', pos);
    numbers.push_back(std::stoi(text.substr(pos, end - pos)));
    pos = end;
  }
  return numbers;
}

// The connection grammar goes through the fixed bit table and the value grammar through the
// genotype's own 64 numbers. Both lists then run side by side, entry k of one with entry k of the
// other.
ReferenceFiles Reference(const LsysGenotypeText& g) {
  ReferenceFiles files;
  const auto [x1, y1] = ReferenceExpand(g.connection, ConnectionTerminalTable());
  const auto [x3, y3] = ReferenceExpand(g.value, ValueTerminalTable(g.table));
  files.mknet2 = y1;
  files.mknet3 = x3;
  files.mknet4 = y3;
  const std::vector<int> flags = Numbers(y1), values = Numbers(y3);
  // A list that ended early is filled up with 0, so the body has all 65536 entries even when
  // symbols were lost.
  for (std::size_t k = 0; k < 65536; ++k) {
    files.mknet1 += std::to_string(k < flags.size() ? flags[k] : 0) + " " +
                    std::to_string(k < values.size() ? values[k] : 0) + "\r\n";
  }
  // The genotype has no say in the neuron lists: neurons 1 to 26 are the inputs and 251 to 256 the
  // outputs.
  files.mknet1 += "-1  -1\r\n";
  for (int k = 1; k <= 26; ++k) files.mknet1 += std::to_string(k) + "\r\n";
  files.mknet1 += "-1\r\n";
  for (int k = 251; k <= 256; ++k) files.mknet1 += std::to_string(k) + "\r\n";
  files.mknet1 += "-1\r\n";
  return files;
}

// Links are compared slot by slot, so their order counts as well, and weights must be exactly
// equal. Slots from LinkCount on are ignored. A failed assertion ends this function but not the
// test that called it.
void ExpectSameBrain(const NeuronNet& a, const NeuronNet& b) {
  for (int k = 1; k <= BiasNeuron; ++k) {
    ASSERT_EQ(a[k].Role, b[k].Role) << k;
    ASSERT_EQ(a[k].LinkCount, b[k].LinkCount) << k;
    ASSERT_EQ(a[k].Output, b[k].Output) << k;
    for (int i = 0; i < a[k].LinkCount; ++i) {
      const auto slot = static_cast<std::size_t>(i);
      ASSERT_EQ(a[k].Sources[slot], b[k].Sources[slot]) << k;
      ASSERT_EQ(a[k].LinkKinds[slot], b[k].LinkKinds[slot]) << k;
      ASSERT_EQ(a[k].Weights[slot], b[k].Weights[slot]) << k;
    }
  }
}

class LsysDevelopmentTest : public ::testing::Test {
 protected:
  // The text stays in population, so a test can develop the same section again with another
  // reader.
  void Develop(const LsysGenotypeText& g) {
    population = PopulationHead("Lsys") + Section(1, g.Text());
    TextReader reader(population, "pop.npf");
    DevelopLsysBrain(*net, reader, 1, folder);
  }
  std::string WorkFile(int n) const { return ReadWholeFile(DevelopmentWorkFile(folder, n)); }
  void ExpectReferenceFiles(const LsysGenotypeText& g) {
    const ReferenceFiles ref = Reference(g);
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both strings, which can run to
    // more than 100000 characters.
    EXPECT_TRUE(WorkFile(1) == ref.mknet1);
    EXPECT_TRUE(WorkFile(2) == ref.mknet2);
    EXPECT_EQ(WorkFile(3), ref.mknet3);
    EXPECT_TRUE(WorkFile(4) == ref.mknet4);
    // the brain is the one that reading the assembled body gives
    auto read_back = AllocateNeuronNet();
    TextReader body(ref.mknet1, "body");
    // The body begins directly with the entries and has no count line, unlike a Matrix genotype,
    // so 256 is passed in.
    ReadConnectionMatrix(*read_back, body, 256);
    ExpectSameBrain(*net, *read_back);
  }
  // Leaves out the link from 257, the bias, so a neuron without any grown connection counts 0.
  int Connections(int target) const {
    int count = 0;
    for (int i = 0; i < (*net)[target].LinkCount; ++i)
      count += (*net)[target].Sources[static_cast<std::size_t>(i)] != 257;
    return count;
  }

  // Must stay above folder, which is initialized from it.
  testing::ScratchFolder scratch_{"lsys"};
  std::string folder = scratch_.Text();
  std::string population;
  std::unique_ptr<NeuronNet> net = AllocateNeuronNet();
};

// A connection letter stands for its index in binary, highest bit first: index 6 gives 0, 1, 1, 0.
// A value letter picks four neighbouring table numbers: index 2 takes positions 8 to 11, which
// hold 9 to 12 here.
TEST(TerminalTables, BitsAndValueEntries) {
  const TerminalTable bits = ConnectionTerminalTable();
  EXPECT_EQ(bits[0], (std::array<int, 4>{0, 0, 0, 0}));
  EXPECT_EQ(bits[1], (std::array<int, 4>{0, 0, 0, 1}));
  EXPECT_EQ(bits[6], (std::array<int, 4>{0, 1, 1, 0}));
  EXPECT_EQ(bits[15], (std::array<int, 4>{1, 1, 1, 1}));
  std::array<int, 64> table{};
  for (int i = 0; i < 64; ++i) table[static_cast<std::size_t>(i)] = i + 1;
  EXPECT_EQ(ValueTerminalTable(table)[2], (std::array<int, 4>{9, 10, 11, 12}));
}

// Each axiom symbol grows to 4096 letters, or 16384 entries, which is 64 target rows. With four
// equal symbols, neurons t, t + 64, t + 128 and t + 192 therefore have the same sources.
TEST_F(LsysDevelopmentTest, FourEqualAxiomSymbolsGiveFourEqualQuarters) {
  LsysGenotypeText g;
  g.connection = {"AAAA",
                  "FGEHHGFEEEFFGGHH",
                  "LKJIIJKLJJKKIILL",
                  "PONMMNOPMOMONPNP",
                  "QRSTTSRQQQRRSSTT",
                  "UVWXXWVUWWXXUUVV",
                  "aphgbcjkdemnofil"};
  Develop(g);
  ExpectReferenceFiles(g);
  for (int t = 1; t <= 64; ++t) {
    for (int q = 1; q < 4; ++q) {
      const int other = t + 64 * q;
      if (t <= 26 || other > 250) continue;  // inputs carry no bias, outputs are compared below
      ASSERT_EQ((*net)[t].LinkCount, (*net)[other].LinkCount) << t << " " << other;
      for (int i = 0; i < (*net)[t].LinkCount; ++i)
        ASSERT_EQ((*net)[t].Sources[static_cast<std::size_t>(i)],
                  (*net)[other].Sources[static_cast<std::size_t>(i)]);
    }
  }
  const std::string flags = WorkFile(2);
  // Each flag is one digit and a space, and this grammar loses no symbol.
  EXPECT_EQ(flags.size(), 2u * 65536);
  const std::string_view quarter(flags.data(), flags.size() / 4);
  for (int q = 1; q < 4; ++q) {
    EXPECT_EQ(std::string_view(flags).substr(static_cast<std::size_t>(q) * quarter.size(),
                                             quarter.size()),
              quarter);
  }
}

TEST_F(LsysDevelopmentTest, AllLetterAGivesOnlyBiasConnections) {
  LsysGenotypeText g;
  // Letter 'a' stands for four zero flags, so no entry connects.
  g.connection[6] = std::string(16, 'a');
  Develop(g);
  ExpectReferenceFiles(g);
  for (int k = 1; k <= 256; ++k) EXPECT_EQ(Connections(k), 0) << k;
  EXPECT_EQ((*net)[100].LinkCount, 1);
}

TEST_F(LsysDevelopmentTest, AllLetterPConnectsEverything) {
  LsysGenotypeText g;
  // Letter 'p' stands for four flags of 1. Each neuron then has 256 links, and those that are not
  // inputs have the bias as one more.
  g.connection[6] = std::string(16, 'p');
  Develop(g);
  ExpectReferenceFiles(g);
  for (int k = 1; k <= 26; ++k) EXPECT_EQ((*net)[k].LinkCount, 256) << k;
  for (int k = 27; k <= 256; ++k) EXPECT_EQ((*net)[k].LinkCount, 257) << k;
}

TEST_F(LsysDevelopmentTest, ForeignSymbolShortensTheStreamByOneRowPerUse) {
  LsysGenotypeText g;
  g.connection[6] = std::string(16, 'p');
  // A symbol from 'M' to 'P' grows to 4 * 4 * 4 = 64 letters, or 256 flags, which is exactly one
  // target row.
  g.connection[3] = "ZNOPMNOPMNOPMNOP";  // the rewrite of I loses its first symbol
  Develop(g);
  ExpectReferenceFiles(g);
  // I stands 16 times on level 2: 16 target rows are lost, the last 16 read as flag 0
  EXPECT_EQ(WorkFile(2).size(), 2u * (65536 - 16 * 256));
  for (int k = 27; k <= 240; ++k) EXPECT_EQ(Connections(k), 256) << k;
  for (int k = 241; k <= 256; ++k) EXPECT_EQ(Connections(k), 0) << k;
}

TEST_F(LsysDevelopmentTest, ValueTableHundredsMakeLetterAAdult) {
  LsysGenotypeText g;
  g.connection[6] = std::string(16, 'p');
  g.value[6] = "abcdbcdaaaaaponm";
  // The four numbers of letter 'a' are 100 and all others lie from 1 to 10, so an adult link can
  // only come from an 'a'.
  for (int i = 0; i < 64; ++i) g.table[static_cast<std::size_t>(i)] = i < 4 ? 100 : (i % 10) + 1;
  Develop(g);
  ExpectReferenceFiles(g);
  const std::string letters = WorkFile(3);
  ASSERT_EQ(letters.size(), 16384u);
  // All flags are 1, so no entry is left out and entry k sits in slot k % 256 of neuron k / 256 +
  // 1. Four entries share a letter: k = 257 is slot 1 of neuron 2 and comes from letter 64.
  for (int k = 0; k < 65536; ++k) {
    const Neuron& n = (*net)[k / 256 + 1];
    const char kind = n.LinkKinds[static_cast<std::size_t>(k % 256)];
    ASSERT_EQ(kind == 'a', letters[static_cast<std::size_t>(k / 4)] == 'a') << k;
  }
}

// Foreign symbols in both grammars shorten the flag and value streams by different amounts, so
// this also covers values that no longer line up with the flags they were written for.
TEST_F(LsysDevelopmentTest, RandomGrammarsMatchTheFileProcedure) {
  Random random(7);
  const std::string symbols = "ABCDEFGHIJKLMNOPQRSTUVWXabcdefghijklmnop";
  for (int round = 0; round < 6; ++round) {
    LsysGenotypeText g;
    for (auto* grammar : {&g.connection, &g.value}) {
      const char firsts[7] = {'A', 'E', 'I', 'M', 'Q', 'U', 'a'};
      for (std::size_t line = 0; line < 7; ++line) {
        std::string& text = (*grammar)[line];
        for (char& c : text) {
          // mostly the proper alphabet, sometimes a foreign symbol
          c = random.Chance(95) ? static_cast<char>(firsts[line] + random.Below(line == 6 ? 16 : 4))
                                : symbols[static_cast<std::size_t>(random.Below(40))];
        }
      }
    }
    // About a fifth of the numbers are 100, and the rest run from -10 to 10 with 0 among them, so
    // juvenile, adult and hard links can all occur.
    for (int& v : g.table) v = random.Chance(20) ? 100 : random.Below(21) - 10;
    Develop(g);
    ExpectReferenceFiles(g);
  }
}

// Here each genotype is followed by an end line and neuron lists, which development has to pass
// over to reach the next header. Both calls share one reader, so the second goes on where the
// first stopped.
TEST_F(LsysDevelopmentTest, ConsecutiveAndBredSections) {
  LsysGenotypeText first, second;
  first.connection[6] = std::string(16, 'p');
  second.connection[6] = std::string(16, 'a');
  std::string trailer = "-1   -1\r\n";
  for (int k = 1; k <= 26; ++k) trailer += std::to_string(k) + "\r\n";
  trailer += "-1\r\n251\r\n252\r\n253\r\n254\r\n255\r\n256\r\n-1\r\n";
  population = PopulationHead("Lsys", false) + Section(1, first.Text() + trailer + "\r\n") +
               Section(2, second.Text() + trailer + "\r\n");
  TextReader reader(population, "pop.npf");
  DevelopLsysBrain(*net, reader, 1, folder);
  EXPECT_EQ(Connections(100), 256);
  DevelopLsysBrain(*net, reader, 2, folder);
  EXPECT_EQ(Connections(100), 0);
  // The second development replaces the work files of the first.
  ExpectReferenceFiles(second);
}

TEST_F(LsysDevelopmentTest, SkippingWorkFilesGrowsTheSameBrain) {
  LsysGenotypeText g;
  g.value[0] = "DCBA";
  for (int i = 0; i < 64; ++i) g.table[static_cast<std::size_t>(i)] = i % 3 == 0 ? 100 : i % 7;
  Develop(g);
  // The next development overwrites net, so the brain grown with work files is copied first.
  auto with_files = AllocateNeuronNet();
  *with_files = *net;
  TextReader reader(population, "pop.npf");
  // The folder does not exist, which makes development fail when it writes work files, so this
  // call also shows that none are written.
  DevelopLsysBrain(*net, reader, 1, folder + "missing/", LsysWorkFiles::kSkip);
  ExpectSameBrain(*net, *with_files);
}

TEST_F(LsysDevelopmentTest, MissingSectionGivesABiasOnlyBrain) {
  population = PopulationHead("Lsys") + Section(2, LsysGenotypeText().Text());
  TextReader reader(population, "pop.npf");
  DevelopLsysBrain(*net, reader, 1, folder);
  for (int k = 1; k <= 256; ++k) EXPECT_EQ(Connections(k), 0) << k;
  EXPECT_TRUE(WorkFile(2).empty());
  // Empty grammars expand to nothing, so the reference body is 65536 zero entries and the usual
  // lists. The assembled file must have that full size although the flag file is empty.
  EXPECT_EQ(WorkFile(1).size(), Reference(LsysGenotypeText{{}, {}, {}}).mknet1.size());
}

TEST_F(LsysDevelopmentTest, CutShortSectionReadsAsIfItsMissingEndWereEmpty) {
  // the cuts leave the connection grammar whole and end in the value grammar or the value
  // table: a missing character writes no value and a missing table entry reads as 0, as the
  // table's entries are, so every cut grows the whole section's brain
  const std::string whole = PopulationHead("Lsys") + Section(1, LsysGenotypeText().Text());
  TextReader whole_reader(whole, "pop.npf");
  DevelopLsysBrain(*net, whole_reader, 1, folder, LsysWorkFiles::kSkip);
  // Without grown connections the comparisons below would hold for nearly any cut.
  ASSERT_GT(Connections(100), 0);
  auto expected = AllocateNeuronNet();
  *expected = *net;
  // The last 200 characters are the 130 of the table line and 70 of the value grammar, so the
  // first cuts end inside the grammar and the later ones inside the table.
  for (std::size_t cut = whole.size() - 200; cut < whole.size(); cut += 7) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    population = whole.substr(0, cut);
    TextReader reader(population, "pop.npf");
    ResetNeurons(*net, BiasNeuron);  // nothing of the brain before is left to compare
    DevelopLsysBrain(*net, reader, 1, folder, LsysWorkFiles::kSkip);
    ExpectSameBrain(*net, *expected);
  }
}

TEST_F(LsysDevelopmentTest, BadValueTableNumberNamesFileAndAnimat) {
  LsysGenotypeText g;
  std::string text = g.Text();
  // The last match is the final pair of table numbers, so only entry 64 turns into 1e3, a form
  // that is no plain integer.
  text.replace(text.rfind("0 0 "), 4, "0 1e3 ");
  population = PopulationHead("Lsys") + Section(1, text);
  TextReader reader(population, "pop.npf");
  try {
    DevelopLsysBrain(*net, reader, 1, folder);
    FAIL() << "no error";
  } catch (const FileError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("pop.npf"), std::string::npos) << message;
    EXPECT_NE(message.find("animat 1:"), std::string::npos) << message;
    EXPECT_NE(message.find("\"1e3\""), std::string::npos) << message;
  }
}

TEST_F(LsysDevelopmentTest, MissingTempFolderIsAFileError) {
  population = PopulationHead("Lsys") + Section(1, LsysGenotypeText().Text());
  TextReader reader(population, "pop.npf");
  // Without the last argument the work files are written, and the folder for them is missing.
  EXPECT_THROW(DevelopLsysBrain(*net, reader, 1, folder + "missing/"), FileError);
}

}  // namespace
}  // namespace ravlox
