/*
 * Checks how stored genotypes are compared with the population text, from single strings up to
 * files on disk. A table gives short pairs to GenotypeMatchesSection. A second suite builds a
 * whole population with either line end, extracts each animat to one work file and compares that
 * with the section NextPopulationSection finds. The last test spoils one genotype file at a time
 * and expects GenotypeFilesMatchPopulation to refuse the set. Matching rows have CRLF genotypes,
 * while their sections may differ in line ends and in one closing empty line.
 */
#include "genetics/genotype_match.h"

#include <gtest/gtest.h>

#include "brain/animat_record.h"
#include "brain/section_search.h"
#include "genetics/genotype_files.h"
#include "genetics_fixture.h"
#include "platform/text_reader.h"
#include "support/row_name.h"

namespace ravlox {
namespace {

using testing::PrintTo;  // rows print as their names

using testing::GeneticsTest;
using testing::ReadText;
using testing::WriteText;

struct MatchRow {
  const char* name;
  std::string genotype;
  std::string section;
  bool match;
};

class GenotypeMatchTest : public ::testing::TestWithParam<MatchRow> {};

TEST_P(GenotypeMatchTest, ComparesWithWhatExtractionWrites) {
  const MatchRow& row = GetParam();
  EXPECT_EQ(GenotypeMatchesSection(row.genotype, row.section), row.match);
}

// The tolerance is one-sided. A section may lack its last line end (SectionWithoutLastLineEnd
// matches), but a genotype that lacks it is refused (LastLineEndMissing). One extra empty line at
// the end of the section is accepted, two are not, so TwoEmptyLinesIgnored expects false.
INSTANTIATE_TEST_SUITE_P(
    Table, GenotypeMatchTest,
    ::testing::Values(MatchRow{"SameBytes", "1  2\r\n-1\r\n", "1  2\r\n-1\r\n", true},
                      MatchRow{"MovedFromABredFile", "1  2\r\n-1\r\n", "1  2\r\n-1\r\n\r\n", true},
                      MatchRow{"LfSection", "1  2\r\n-1\r\n", "1  2\n-1\n", true},
                      MatchRow{"LfBredSection", "1  2\r\n-1\r\n", "1  2\n-1\n\n", true},
                      MatchRow{"SectionWithoutLastLineEnd", "1  2\r\n-1\r\n", "1  2\r\n-1", true},
                      MatchRow{"EmptyBredSection", "", "\r\n", true},
                      MatchRow{"OneValueDiffers", "1  3\r\n-1\r\n", "1  2\r\n-1\r\n", false},
                      MatchRow{"Empty", "", "1  2\r\n-1\r\n", false},
                      MatchRow{"LastLineMissing", "1  2\r\n", "1  2\r\n-1\r\n", false},
                      MatchRow{"CutInTheLastLine", "1  2\r\n-", "1  2\r\n-1\r\n", false},
                      MatchRow{"LastLineEndMissing", "1  2\r\n-1", "1  2\r\n-1\r\n", false},
                      MatchRow{"TwoEmptyLinesIgnored", "1  2\r\n", "1  2\r\n\r\n\r\n", false},
                      MatchRow{"LongerThanTheSection", "1  2\r\n-1\r\n7\r\n", "1  2\r\n-1\r\n",
                               false},
                      MatchRow{"ControlByte", "1  2\r\n\x1A\r\n", "1  2\r\n-1\r\n", false}),
    testing::RowName());

class PopulationSectionsTest : public GeneticsTest,
                               public ::testing::WithParamInterface<const char*> {};

// Every section, as found in the text, matches what ExtractAnimatGenotype writes of it.
TEST_P(PopulationSectionsTest, EverySectionMatchesItsExtraction) {
  const std::string line_end = GetParam();
  std::string text = "[Main]" + line_end + "PopulationName=pop" + line_end + line_end;
  for (int n = 1; n <= kAnimats; ++n) {
    // the header of section 1 must not be taken for that of 10, 100 or 1xx
    text += "x[Herbivore " + std::to_string(n) + "]" + line_end + "g" + std::to_string(n) +
            line_end + std::string(static_cast<std::size_t>(n % 3), '1') + line_end;
  }
  WriteText(Population.PopulationFile, text);
  TextReader population(Population.PopulationFile);
  // Carried through all the calls, so the sections must be asked for in ascending order; after the
  // last one it has to stand at the end of the text.
  std::size_t pos = 0;
  for (int n = 1; n <= kAnimats; ++n) {
    ExtractAnimatGenotype(population, ExtractionWorkFile(Population), n);
    const std::string_view section = NextPopulationSection(text, pos, n);
    const std::string extracted = ReadText(ExtractionWorkFile(Population));
    ASSERT_TRUE(GenotypeMatchesSection(extracted, section)) << n;
    // When n is a multiple of 3 the second line is empty: section 3 is g3 and an empty line, which
    // may pass for the closing empty line of a section, so the short genotype is allowed to match.
    // For other n the line of ones must make it fail.
    ASSERT_FALSE(GenotypeMatchesSection("g" + std::to_string(n) + "\r\n", section) && n % 3 != 0)
        << n;
  }
  EXPECT_EQ(pos, text.size());
}

INSTANTIATE_TEST_SUITE_P(LineEnds, PopulationSectionsTest, ::testing::Values("\r\n", "\n"),
                         [](const auto& row) {
                           // The parameters are bare line ends, which cannot be part of a test
                           // name, so the first character selects a word.
                           return std::string(row.param[0] == '\r' ? "CrLf" : "Lf");
                         });

TEST_F(GeneticsTest, GenotypeFilesMatchOnlyWhenAllAreThereAndEqual) {
  std::string text = "[Main]\r\nPopulationName=pop\r\n";
  for (int n = 1; n <= kAnimats; ++n) {
    const std::string genotype = "g" + std::to_string(n) + "\r\n";
    text += SectionHeader(n) + "\r\n" + genotype + "\r\n";
    WriteText(GenotypeFile(Population, n), genotype);
  }
  WriteText(Population.PopulationFile, text);
  // one worker, and several that compare the files out of order
  for (const int threads : {1, 4}) {
    EXPECT_TRUE(GenotypeFilesMatchPopulation(Population, text, threads)) << threads;
    // This is the right genotype for animat 2, so the comparison must hold each file against the
    // section of its own number. Each damage is undone before the next, or a later refusal would
    // prove nothing.
    WriteText(GenotypeFile(Population, 1), "g2\r\n");
    EXPECT_FALSE(GenotypeFilesMatchPopulation(Population, text, threads)) << threads;
    WriteText(GenotypeFile(Population, 1), "g1\r\n");
    WriteText(GenotypeFile(Population, 240), "");
    EXPECT_FALSE(GenotypeFilesMatchPopulation(Population, text, threads)) << threads;
    std::filesystem::remove(GenotypeFile(Population, 240));
    // A directory under the file's name exists but cannot be read as a genotype, which must count
    // as a mismatch.
    std::filesystem::create_directory(GenotypeFile(Population, 240));
    EXPECT_FALSE(GenotypeFilesMatchPopulation(Population, text, threads)) << threads;
    std::filesystem::remove(GenotypeFile(Population, 240));
    WriteText(GenotypeFile(Population, 240), "g240\r\n");
  }
}

}  // namespace
}  // namespace ravlox
