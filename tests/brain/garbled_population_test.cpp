// Truncated and garbled population files end development with a FileError or a brain,
// never with a crash or a hang.

#include <gtest/gtest.h>

#include "brain/genotype_text.h"
#include "brain/lsys_development.h"
#include "brain/matrix_development.h"
#include "brain/neuron_net.h"
#include "platform/files.h"
#include "platform/random.h"
#include "platform/text_reader.h"

namespace ravlox {
namespace {

// Works on its own copy of the text and returns it with 1 to 20 characters overwritten and, about
// half the time, the end cut off. The text must not be empty, because its size is the bound of
// each random position.
std::string Garble(std::string text, Random& random) {
  const char noise[] = "\r\n -0123456789xAZap[]\x1A";
  const int changes = 1 + random.Below(20);
  for (int i = 0; i < changes; ++i) {
    const auto at = static_cast<std::size_t>(random.Below(static_cast<int>(text.size())));
    // Subtracting 1 leaves out the literal's terminating null, so no zero byte is written.
    text[at] = noise[random.Below(static_cast<int>(sizeof noise - 1))];
  }
  // The new size is below the old one, so a cut drops at least one character and can leave nothing
  // at all.
  if (random.Chance(50))
    text.resize(static_cast<std::size_t>(random.Below(static_cast<int>(text.size()))));
  return text;
}

TEST(GarbledPopulation, MatrixDevelopmentEndsCleanly) {
  test::MatrixGenotypeText g;
  g.Set(60, 3, 1, 7);
  const std::string whole =
      test::PopulationHead("Matrix") + test::Section(1, g.Text()) + test::Section(2, g.Text());
  Random random(5);
  // One brain serves all rounds, so each development starts on whatever the round before left,
  // even when that round ended in an error.
  auto net = AllocateNeuronNet();
  for (int round = 0; round < 40; ++round) {
    const std::string text = Garble(whole, random);
    TextReader reader(text, "garbled.npf");
    try {
      DevelopMatrixBrain(*net, reader, 1);
      DevelopMatrixBrain(*net, reader, 2);
    } catch (const FileError& e) {
      // The error has to carry the name given to the reader. An exception of another type is not
      // caught here and fails the test.
      EXPECT_NE(std::string(e.what()).find("garbled.npf"), std::string::npos);
    }
  }
}

TEST(GarbledPopulation, LsysDevelopmentEndsCleanly) {
  const std::string whole = test::PopulationHead("Lsys") +
                            test::Section(1, test::LsysGenotypeText().Text()) +
                            test::Section(2, test::LsysGenotypeText().Text());
  Random random(6);
  auto net = AllocateNeuronNet();
  for (int round = 0; round < 200; ++round) {
    const std::string text = Garble(whole, random);
    TextReader reader(text, "garbled.npf");
    try {
      DevelopLsysBrain(*net, reader, 1, "", LsysWorkFiles::kSkip);
      DevelopLsysBrain(*net, reader, 2, "", LsysWorkFiles::kSkip);
    } catch (const FileError& e) {
      EXPECT_NE(std::string(e.what()).find("garbled.npf"), std::string::npos);
    }
    // 257 is one link from each of the 256 neurons plus the bias. The check also runs after a
    // caught error, so a half-grown brain must keep the limit too.
    for (int k = 1; k <= BiasNeuron; ++k) ASSERT_LE((*net)[k].LinkCount, 257);
  }
}

}  // namespace
}  // namespace ravlox
