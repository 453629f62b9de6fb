// The section check of a long population file, whose header starts are listed by workers,
// finds what the search through the text finds.

#include "app/population_sections.h"

#include <gtest/gtest.h>

#include <string>

#include "brain/animat_record.h"
#include "brain/section_search.h"
#include "platform/files.h"
#include "support/row_name.h"

namespace ravlox {
namespace {

using testing::PrintTo;  // rows print as their names

// More than the length from which the headers are looked for on workers.
constexpr std::size_t kFillerPerSection = 40000;

std::string LongPopulation(const std::string& main_extra) {
  std::string text = "[Main]\r\nPopulationName=pop" + main_extra + "\r\n";
  const std::string filler(kFillerPerSection, '7');
  for (int n = 1; n <= kAnimats; ++n) text += SectionHeader(n) + "\r\n" + filler + "\r\n";
  return text;
}

std::size_t LineOf(const std::string& text, int n) {
  return text.find(SectionHeader(n) + "\r\n");
}

struct LongCase {
  const char* name;
  void (*change)(std::string& text);
  bool valid;
};

void Unchanged(std::string&) {}
void HeadersInMain(std::string& text) {
  text = LongPopulation(" [Herbivore 7] [Herbivore 12]x");
}
// more header starts than are listed, all on the header line of animat 1
void ManyStartsOnAHeaderLine(std::string& text) {
  std::string starts;
  for (int k = 0; k < 8 * kAnimats; ++k) starts += " [Herbivore 9";
  text.insert(LineOf(text, 1) + SectionHeader(1).size(), starts);
}
void Missing5(std::string& text) {
  text.erase(LineOf(text, 5), LineOf(text, 6) - LineOf(text, 5));
}
void ThreeAfterFour(std::string& text) {
  const std::string three = text.substr(LineOf(text, 3), LineOf(text, 4) - LineOf(text, 3));
  text.erase(LineOf(text, 3), three.size());
  text.insert(LineOf(text, 5), three);
}
void HeaderInsideSection(std::string& text) {
  text.insert(LineOf(text, 100) + 1000, "[Herbivore ");
}
void LastRepeated(std::string& text) {
  text += SectionHeader(kAnimats) + "\r\n";
}

class LongSectionCheckTest : public ::testing::TestWithParam<LongCase> {};

TEST_P(LongSectionCheckTest, FindsTheHeaderLinesOrRefuses) {
  std::string text = LongPopulation("");
  GetParam().change(text);
  if (!GetParam().valid) {
    EXPECT_THROW(CheckSections(text, "pop.npf"), FileError);
    return;
  }
  const SectionOffsets offsets = CheckSections(text, "pop.npf");
  std::size_t after = text.find('\n', text.find("PopulationName")) + 1;  // past [Main]
  for (int n = 1; n <= kAnimats; ++n) {
    const std::size_t header = text.find(SectionHeader(n), after);
    EXPECT_EQ(offsets[static_cast<std::size_t>(n)], text.rfind('\n', header) + 1) << n;
    after = text.find('\n', header) + 1;
  }
  EXPECT_EQ(offsets[kAnimats + 1], text.size());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LongSectionCheckTest,
    ::testing::Values(LongCase{"Whole", Unchanged, true},
                      LongCase{"HeadersInMain", HeadersInMain, true},
                      LongCase{"ManyStartsOnAHeaderLine", ManyStartsOnAHeaderLine, true},
                      LongCase{"Missing", Missing5, false},
                      LongCase{"OutOfOrder", ThreeAfterFour, false},
                      LongCase{"HeaderInsideSection", HeaderInsideSection, false},
                      LongCase{"LastRepeated", LastRepeated, false}),
    testing::RowName());

}  // namespace
}  // namespace ravlox
