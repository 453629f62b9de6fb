/*
 * Checks how genotypes move between the population file and single files: a section is extracted
 * by number, a parent is copied from its own file or else from the population file, and a child is
 * stored as a file and as a new section. Texts are compared byte for byte, so line ends and empty
 * lines count as part of the result. Each test writes just the files it needs, and the error cases
 * rest on the others being absent from the fresh folder.
 */
#include "genetics/genotype_files.h"

#include <gtest/gtest.h>

#include "genetics_fixture.h"
#include "platform/text_reader.h"

namespace ravlox {
namespace {

using testing::GeneticsTest;
using testing::ReadText;
using testing::WriteText;

// A bred-layout population: no empty line after [Main], one after each genotype.
std::string BredPopulation() {
  std::string text =
      "[Main]\r\nPopulationName=pop\r\nPopulationGeneration=3\r\nGeneticAlphabetType=Lsys\r\n";
  for (int n = 1; n <= 240; ++n)
    text += "[Herbivore " + std::to_string(n) + "]\r\ng" + std::to_string(n) + "\r\n\r\n";
  return text;
}

// A creator-layout population with LF line ends.
std::string CreatedPopulation() {
  // The empty line follows [Main] here and not the genotypes, the reverse of the bred layout.
  std::string text =
      "[Main]\nPopulationName=pop\nPopulationGeneration=0\nGeneticAlphabetType=Lsys\n\n";
  for (int n = 1; n <= 240; ++n)
    text += "[Herbivore " + std::to_string(n) + "]\ng" + std::to_string(n) + "\n";
  return text;
}

class GenotypeFilesTest : public GeneticsTest {};

TEST_F(GenotypeFilesTest, ExtractsEverySectionOfBothLayouts) {
  for (const std::string& population : {BredPopulation(), CreatedPopulation()}) {
    // Only the bred text contains a CR, which tells the two layouts apart.
    const bool bred = population.find('\r') != std::string::npos;
    WriteText(Population.PopulationFile, population);
    // One reader serves all 240 sections in rising order, so an extraction must leave it where the
    // next header can still be found.
    TextReader reader(Population.PopulationFile);
    for (int n = 1; n <= 240; ++n) {
      ExtractAnimatGenotype(reader, ExtractionWorkFile(Population), n);
      // appended, not prepended: "g" + a temporary draws a false -Wrestrict from GCC 12 -O3
      std::string expected = "g";
      expected += std::to_string(n);
      // A section is everything up to the next header, so the bred layout keeps its empty line. LF
      // input comes out as CR LF.
      expected += bred ? "\r\n\r\n" : "\r\n";
      ASSERT_EQ(ReadText(ExtractionWorkFile(Population)), expected) << "section " << n;
    }
  }
}

// Section 10 stands first on purpose: matching only the start "[Herbivore 1" would stop there and
// yield "ten".
TEST_F(GenotypeFilesTest, SectionOneDoesNotMatchTheHeaderOfSectionTen) {
  WriteText(Population.PopulationFile,
            "[Main]\r\n\r\n[Herbivore 10]\r\nten\r\n[Herbivore 1]\r\none\r\n[Herbivore 2]\r\n");
  TextReader reader(Population.PopulationFile);
  ExtractAnimatGenotype(reader, ExtractionWorkFile(Population), 1);
  EXPECT_EQ(ReadText(ExtractionWorkFile(Population)), "one\r\n");
}

TEST_F(GenotypeFilesTest, MissingHeadersCopyToTheEndOrNothing) {
  WriteText(Population.PopulationFile, "[Main]\r\n[Herbivore 1]\r\nonly\r\n");
  TextReader reader(Population.PopulationFile);
  ExtractAnimatGenotype(reader, ExtractionWorkFile(Population), 1);
  EXPECT_EQ(ReadText(ExtractionWorkFile(Population)), "only\r\n");
  // Section 2 has no header, so the work file must end up empty, with "only" from the previous
  // extraction gone.
  ExtractAnimatGenotype(reader, ExtractionWorkFile(Population), 2);
  EXPECT_EQ(ReadText(ExtractionWorkFile(Population)), "");
}

TEST_F(GenotypeFilesTest, CopyParentPrefersTheGenotypeFileAndCopiesItExactly) {
  // Mixed line ends, trailing blanks and an empty line would not survive a copy that normalises
  // lines. The population file also has a section 7, "g7", so the result shows which source was
  // used.
  const std::string exact = "ABCD\nmixed\r\nends  \r\n\r\n";
  WriteText(GenotypeFile(Population, 7), exact);
  WriteText(Population.PopulationFile, BredPopulation());
  EXPECT_EQ(CopyParentGenotype(Population, 7), exact);
}

TEST_F(GenotypeFilesTest, CopyParentFallsBackOnThePopulationFile) {
  WriteText(Population.PopulationFile, CreatedPopulation());
  // 240 is the last section, ended by the end of the file and not by a header. No genotype file is
  // written in this test, which forces the fallback.
  EXPECT_EQ(CopyParentGenotype(Population, 240), "g240\r\n");
  // A population file without the wanted section gives an empty genotype and no error; the error
  // is kept for the case where neither file exists.
  WriteText(Population.PopulationFile, "[Main]\r\n");
  EXPECT_EQ(CopyParentGenotype(Population, 5), "");
}

TEST_F(GenotypeFilesTest, CopyParentWithoutAnySourceFails) {
  EXPECT_THROW(CopyParentGenotype(Population, 3), FileError);
}

TEST_F(GenotypeFilesTest, StoreChildFilesTheGenotypeAndAppendsASection) {
  WriteText(Population.PopulationWorkCopy, "[Main]\r\n");
  WriteText(ChildWorkFile(Population), "child one\r\n");
  StoreChildGenotype(Population, ChildWorkFile(Population), 1);
  // The work file is reused for the second child, so the first must already have been stored under
  // its own name. In the work copy each section gets its header in front and an empty line after
  // it, which is the bred layout.
  WriteText(ChildWorkFile(Population), "child two\r\n");
  StoreChildGenotype(Population, ChildWorkFile(Population), 2);
  EXPECT_EQ(ReadText(NextGenotypeFile(Population, 1)), "child one\r\n");
  EXPECT_EQ(ReadText(NextGenotypeFile(Population, 2)), "child two\r\n");
  EXPECT_EQ(ReadText(Population.PopulationWorkCopy),
            "[Main]\r\n[Herbivore 1]\r\nchild one\r\n\r\n[Herbivore 2]\r\nchild two\r\n\r\n");
}

TEST_F(GenotypeFilesTest, StoreChildWithoutChildFails) {
  EXPECT_THROW(StoreChildGenotype(Population, ChildWorkFile(Population), 1), FileError);
}

}  // namespace
}  // namespace ravlox
