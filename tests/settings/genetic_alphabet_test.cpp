/*
 * Checks the two ways of turning settings text into an alphabet: a strict parse that gives nothing
 * for an unknown name, and a lenient one that falls back to Matrix. The table runs both on the
 * same text, and a separate test checks that the names given for the alphabets parse back.
 */
#include "settings/genetic_alphabet.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace ravlox {
namespace {

struct AlphabetText {
  const char* text;
  std::optional<GeneticAlphabet> parsed;  // what Open and Start accept
  GeneticAlphabet developed;              // what development, crossover and mutation use
};

// Prints the text in quotes, so that the row with a trailing blank can be told from plain Lsys.
void PrintTo(const AlphabetText& row, std::ostream* out) {
  *out << ::testing::PrintToString(std::string(row.text));
}

class GeneticAlphabetTest : public ::testing::TestWithParam<AlphabetText> {};

TEST_P(GeneticAlphabetTest, OnlyTheExactNamesAreAlphabetsAndAnyOtherTextIsMatrix) {
  EXPECT_EQ(ParseGeneticAlphabet(GetParam().text), GetParam().parsed) << GetParam().text;
  EXPECT_EQ(GeneticAlphabetOrMatrix(GetParam().text), GetParam().developed) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, GeneticAlphabetTest,
    ::testing::Values(AlphabetText{"Matrix", GeneticAlphabet::kMatrix, GeneticAlphabet::kMatrix},
                      AlphabetText{"Lsys", GeneticAlphabet::kLsys, GeneticAlphabet::kLsys},
                      AlphabetText{"lsys", std::nullopt, GeneticAlphabet::kMatrix},
                      AlphabetText{"Lsys ", std::nullopt, GeneticAlphabet::kMatrix},
                      AlphabetText{"NotFound", std::nullopt, GeneticAlphabet::kMatrix},
                      AlphabetText{"", std::nullopt, GeneticAlphabet::kMatrix}));

TEST(GeneticAlphabetNameTest, ParsesBackToItsAlphabet) {
  for (GeneticAlphabet a : {GeneticAlphabet::kMatrix, GeneticAlphabet::kLsys})
    EXPECT_EQ(ParseGeneticAlphabet(GeneticAlphabetName(a)), a);
  // The literal spellings are checked too, since the round trip alone would still hold if both
  // functions changed together.
  EXPECT_EQ(std::string(GeneticAlphabetName(GeneticAlphabet::kLsys)), "Lsys");
  EXPECT_EQ(std::string(GeneticAlphabetName(GeneticAlphabet::kMatrix)), "Matrix");
}

}  // namespace
}  // namespace ravlox
