/*
 * Grows brains from Matrix genotype texts with DevelopMatrixBrain and inspects the resulting
 * links, roles and outputs. The fixture keeps one brain for a whole test, so a second development
 * in the same test also shows whether the first was cleared away. Most tests set a few entries in
 * an otherwise empty matrix and look them up with FindLink. The error tests damage one part of a
 * valid text and expect a FileError that names the file, the animat and the problem.
 */
#include "brain/matrix_development.h"

#include <gtest/gtest.h>

#include <optional>

#include "brain/genotype_text.h"
#include "brain/neuron_net.h"
#include "platform/files.h"
#include "platform/text_reader.h"
#include "support/row_name.h"

namespace ravlox {
namespace {

using testing::PrintTo;  // rows print as their names

using test::MatrixGenotypeText;
using test::PopulationHead;
using test::Section;

// The connection of `target` from `source`, or nullptr.
struct Link {
  char kind;
  float weight;
};
// Searches the used slots in order and returns a copy of the first match, so the result stays
// valid when the brain is grown again. Without a match it is std::nullopt.
std::optional<Link> FindLink(const NeuronNet& net, int target, int source) {
  const Neuron& n = net[target];
  for (int i = 0; i < n.LinkCount; ++i) {
    if (n.Sources[static_cast<std::size_t>(i)] == source) {
      return Link{n.LinkKinds[static_cast<std::size_t>(i)], n.Weights[static_cast<std::size_t>(i)]};
    }
  }
  return std::nullopt;
}

class MatrixDevelopmentTest : public ::testing::Test {
 protected:
  // Each call reads from the start of the text with a new reader. Tests that need several sections
  // from one stream make their own reader instead.
  void Develop(const std::string& text, int animat = 1) {
    file = text;
    TextReader reader(file, "pop.npf");
    DevelopMatrixBrain(*net, reader, animat);
  }
  std::unique_ptr<NeuronNet> net = AllocateNeuronNet();
  std::string file;
};

struct EntryRow {
  const char* name;
  int flag;
  int value;
  bool connected;
  char kind;
  float weight;
};

class MatrixEntryTest : public MatrixDevelopmentTest,
                        public ::testing::WithParamInterface<EntryRow> {};

// The value counts only when the flag is 1: 0 gives a juvenile link and 100 an adult one, both of
// weight 0.05, and 5 gives a hard link of weight 5 / 10 = 0.5.
TEST_P(MatrixEntryTest, FlagOneAloneConnects) {
  MatrixGenotypeText g;
  g.Set(40, 12, GetParam().flag, GetParam().value);
  Develop(PopulationHead("Matrix") + Section(1, g.Text()));
  const auto link = FindLink(*net, 40, 12);
  ASSERT_EQ(link.has_value(), GetParam().connected);
  // For rows without a connection, kind and weight are fillers and are not compared.
  if (link) {
    EXPECT_EQ(link->kind, GetParam().kind);
    EXPECT_EQ(link->weight, GetParam().weight);
  }
  // Neuron 40 is no input, so its bias link is counted as well.
  EXPECT_EQ((*net)[40].LinkCount, GetParam().connected ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(Entries, MatrixEntryTest,
                         ::testing::Values(EntryRow{"FlagZero", 0, 5, false, 0, 0},
                                           EntryRow{"FlagTwo", 2, 5, false, 0, 0},
                                           EntryRow{"FlagMinusOne", -1, 5, false, 0, 0},
                                           EntryRow{"Juvenile", 1, 0, true, 'j', 0.05f},
                                           EntryRow{"Adult", 1, 100, true, 'a', 0.05f},
                                           EntryRow{"Hard", 1, 5, true, 'h', 0.5f}),
                         testing::RowName());

TEST_F(MatrixDevelopmentTest, RolesBiasAndSelfConnection) {
  MatrixGenotypeText g;
  // A neuron may connect to itself. The value -3 gives a hard weight of -0.3.
  g.Set(100, 100, 1, -3);
  g.Set(3, 7, 1, 4);  // into an input: kept, never evaluated
  Develop(PopulationHead("Matrix") + Section(1, g.Text()));
  for (int k = 1; k <= 26; ++k) {
    EXPECT_EQ((*net)[k].Role, 'i');
    // Inputs get no bias link, which is why neuron 3 ends with just the one link set above.
    EXPECT_FALSE(FindLink(*net, k, 257)) << k;
  }
  for (int k = 27; k <= 250; ++k) EXPECT_EQ((*net)[k].Role, 'h');
  for (int k = 251; k <= 256; ++k) EXPECT_EQ((*net)[k].Role, 'o');
  for (int k = 27; k <= 256; ++k) {
    const auto bias = FindLink(*net, k, 257);
    ASSERT_TRUE(bias) << k;
    EXPECT_EQ(bias->kind, 'j');
    EXPECT_EQ(bias->weight, 0.05f);
  }
  EXPECT_EQ(FindLink(*net, 100, 100)->weight, -0.3f);
  EXPECT_EQ((*net)[3].LinkCount, 1);
  // The bias neuron has no links of its own and puts out a constant 1.
  EXPECT_EQ((*net)[257].LinkCount, 0);
  EXPECT_EQ((*net)[257].Output, 1.0f);
}

// Being named twice as an input does no harm, and a later place in the output list does not change
// the role. Neuron 5 is already an input by default. As an input, neuron 100 also gets no bias
// link.
TEST_F(MatrixDevelopmentTest, NeuronInBothListsStaysAnInput) {
  MatrixGenotypeText g;
  g.inputs.push_back(100);
  g.inputs.push_back(100);
  g.outputs.push_back(100);
  g.outputs.push_back(5);
  Develop(PopulationHead("Matrix") + Section(1, g.Text()));
  EXPECT_EQ((*net)[100].Role, 'i');
  EXPECT_EQ((*net)[5].Role, 'i');
  EXPECT_EQ((*net)[100].LinkCount, 0);
}

// The header of section 10 begins with the same characters as that of section 1 up to the bracket.
// It stands first, so a search by prefix would pick it and grow the link into neuron 50.
TEST_F(MatrixDevelopmentTest, SectionOneDoesNotMatchHeaderTen) {
  MatrixGenotypeText ten, one;
  ten.Set(50, 1, 1, 7);
  one.Set(60, 2, 1, 7);
  Develop(PopulationHead("Matrix") + Section(10, ten.Text()) + Section(1, one.Text()));
  EXPECT_FALSE(FindLink(*net, 50, 1));
  EXPECT_TRUE(FindLink(*net, 60, 2));
}

// Sections read in order from one stream, in both stored layouts.
struct LayoutRow {
  const char* name;
  bool created;  // creator layout: empty line after [Main], none after genotypes
  const char* end_line;
};

class PopulationLayoutTest : public MatrixDevelopmentTest,
                             public ::testing::WithParamInterface<LayoutRow> {};

// Section n connects neuron 100 to source n alone, so the link found tells which section was read
// and whether the one before was cleared.
TEST_P(PopulationLayoutTest, DevelopsConsecutiveSections) {
  std::string text = PopulationHead("Matrix", GetParam().created);
  for (int n = 1; n <= 3; ++n) {
    MatrixGenotypeText g;
    g.end_line = GetParam().end_line;
    g.Set(100, n, 1, n);
    // The bred layout has an empty line after each genotype, which the search for the next header
    // must pass over.
    text += Section(n, g.Text()) + (GetParam().created ? "" : "\r\n");
  }
  file = text;
  // One reader serves all three sections, so each development must stop where the next one can
  // still find its header.
  TextReader reader(file, "pop.npf");
  for (int n = 1; n <= 3; ++n) {
    DevelopMatrixBrain(*net, reader, n);
    for (int s = 1; s <= 3; ++s) EXPECT_EQ(FindLink(*net, 100, s).has_value(), s == n);
    EXPECT_EQ(FindLink(*net, 100, n)->weight, static_cast<float>(n / 10.0));
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, PopulationLayoutTest,
                         ::testing::Values(LayoutRow{"Created", true, "-1  -1"},
                                           LayoutRow{"Bred", false, "-1   -1"}),
                         testing::RowName());

TEST_F(MatrixDevelopmentTest, AcceptsLineFeedLineEnds) {
  MatrixGenotypeText g;
  g.Set(70, 8, 1, 100);
  std::string text = PopulationHead("Matrix") + Section(1, g.Text());
  // Removes every carriage return, which leaves lines that end in a line feed alone.
  std::erase(text, '\r');
  Develop(text);
  EXPECT_EQ(FindLink(*net, 70, 8)->kind, 'a');
}

TEST_F(MatrixDevelopmentTest, DevelopmentResetsThePreviousBrain) {
  MatrixGenotypeText first, second;
  first.Set(70, 8, 1, 3);
  Develop(PopulationHead("Matrix") + Section(1, first.Text()));
  (*net)[70].Output = 0.9f;
  Develop(PopulationHead("Matrix") + Section(1, second.Text()));
  EXPECT_FALSE(FindLink(*net, 70, 8));
  EXPECT_EQ((*net)[70].Output, 0.0f);
}

struct BadRow {
  const char* name;
  std::string section;
  const char* problem;
};

class BadMatrixTest : public MatrixDevelopmentTest, public ::testing::WithParamInterface<BadRow> {};

// The file name comes from the reader and the animat from the call. The colon after the number
// keeps a message about animat 10 from matching.
TEST_P(BadMatrixTest, RaisesAnErrorNamingFileAndAnimat) {
  try {
    Develop(PopulationHead("Matrix") + GetParam().section, 1);
    FAIL() << "no error";
  } catch (const FileError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("pop.npf"), std::string::npos) << message;
    EXPECT_NE(message.find("animat 1:"), std::string::npos) << message;
    EXPECT_NE(message.find(GetParam().problem), std::string::npos) << message;
  }
}

// Builds one text for each kind of damage. The problem strings are parts of the expected message,
// so a change of wording in the development code has to be repeated here.
std::vector<BadRow> BadRows() {
  std::vector<BadRow> rows;
  MatrixGenotypeText g;
  g.inputs.push_back(258);
  rows.push_back({"InputOutsideRange", Section(1, g.Text()), "input list names neuron 258"});
  g = MatrixGenotypeText();
  g.outputs.push_back(0);
  rows.push_back({"OutputZero", Section(1, g.Text()), "output list names neuron 0"});
  g = MatrixGenotypeText();
  g.count = 255;
  rows.push_back({"NeuronCount", Section(1, g.Text()), "neuron count is 255, not 256"});
  std::string text = Section(1, MatrixGenotypeText().Text());
  // The first match is the first matrix entry, right after the neuron count.
  text.replace(text.find("0  0"), 4, "0  x7");
  rows.push_back({"BadToken", text, "\"x7\" is not a decimal integer"});
  text = Section(1, MatrixGenotypeText().Text());
  text.replace(text.find("0  0"), 4, "0.5  0");
  rows.push_back({"Decimal", text, "\"0.5\" is not a decimal integer"});
  text = Section(1, MatrixGenotypeText().Text());
  // Half of the text ends amid the matrix entries. What is missing reads as 0, so the first error
  // is neuron 0 in the input list.
  text.resize(text.size() / 2);
  rows.push_back({"CutShort", text, "input list names neuron 0"});
  // Without a matching header nothing is left to read, and the neuron count comes out as 0, the
  // same as for an empty population.
  rows.push_back({"MissingSection", Section(2, MatrixGenotypeText().Text()), "neuron count is 0"});
  rows.push_back({"Empty", "", "neuron count is 0"});
  return rows;
}

INSTANTIATE_TEST_SUITE_P(Bad, BadMatrixTest, ::testing::ValuesIn(BadRows()), testing::RowName());

}  // namespace
}  // namespace ravlox
