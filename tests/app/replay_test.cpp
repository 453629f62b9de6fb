/*
 * Checks that a replay opens only when the record file and the previous population file both exist
 * and agree on the generation. The fixture writes the two files separately into a scratch folder,
 * so a test can leave one out or make them differ before it calls OpenReplay. The last test covers
 * the choice of the best animat from a record alone.
 */
#include "app/replay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/files.h"
#include "support/scratch_folder.h"

namespace ravlox {
namespace {

class OpenReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir_ / "_temp");
    population_ = (dir_ / "pop.npf").string();
    // the replay locks the population it names
    std::ofstream(population_, std::ios::binary) << "[Main]\r\nPopulationName=pop\r\n";
  }

  void WriteRecord(int generation) {
    ReplayRecord record;
    record.generation = generation;
    record.world_type = "Maze2";
    WriteReplayRecord(ReplayRecordFile(population_), record);
  }
  // The lines go straight in front of the next section header, so each must bring its own line
  // end. The 99 in the animat section is a decoy: a reader that looked beyond [Main] for the
  // generation would pick it up.
  void WritePrevious(const std::string& main_lines) {
    std::ofstream(PreviousPopulationFile(population_), std::ios::binary)
        << "[Main]\r\n"
        << main_lines << "[Herbivore 1]\r\nPopulationGeneration=99\r\n";
  }
  // Turns a refusal into its message. An empty string means that the replay opened, and the
  // searches for message text then fail.
  std::string Refusal() {
    try {
      OpenReplay(population_);
    } catch (const std::exception& e) {
      return e.what();
    }
    return "";
  }

  testing::ScratchFolder dir_{"replay"};
  std::string population_;
};

TEST_F(OpenReplayTest, ReadsTheRecordOfTheEvaluatedGeneration) {
  WriteRecord(4);
  WritePrevious("PopulationName=pop\r\nPopulationGeneration=4\r\nGeneticAlphabetType=Lsys\r\n");
  const ReplaySource source = OpenReplay(population_);
  EXPECT_EQ(source.record.generation, 4);
  EXPECT_EQ(source.record.world_type, "Maze2");
  EXPECT_EQ(source.alphabet, GeneticAlphabet::kLsys);
  EXPECT_EQ(source.previous_file, PreviousPopulationFile(population_));
}

// The alphabet name is matched with its case: "lsys" is not "Lsys" and therefore gives the matrix
// alphabet, without an error.
TEST_F(OpenReplayTest, OtherAlphabetsDevelopAsMatrix) {
  WriteRecord(0);
  WritePrevious("PopulationGeneration=0\r\nGeneticAlphabetType=lsys\r\n");
  EXPECT_EQ(OpenReplay(population_).alphabet, GeneticAlphabet::kMatrix);
}

TEST_F(OpenReplayTest, RefusesWithoutARecord) {
  WritePrevious("PopulationGeneration=0\r\n");
  const std::string message = Refusal();
  EXPECT_NE(message.find("Nothing to replay"), std::string::npos) << message;
  EXPECT_NE(message.find(ReplayRecordFile(population_)), std::string::npos) << message;
}

TEST_F(OpenReplayTest, RefusesWithoutTheEvaluatedPopulation) {
  WriteRecord(0);
  const std::string message = Refusal();
  EXPECT_NE(message.find(PreviousPopulationFile(population_) + "\" is missing"), std::string::npos)
      << message;
}

// Both files are readable here, so only the mismatch of 3 and 2 can cause the refusal, and the
// message must give both numbers.
TEST_F(OpenReplayTest, RefusesARecordOfAnotherGeneration) {
  WriteRecord(3);
  WritePrevious("PopulationGeneration=2\r\nGeneticAlphabetType=Matrix\r\n");
  const std::string message = Refusal();
  EXPECT_NE(message.find("generation 3"), std::string::npos) << message;
  EXPECT_NE(message.find("holds generation 2"), std::string::npos) << message;
}

// The previous population is present, which leaves the unreadable generation in the record as the
// cause.
TEST_F(OpenReplayTest, AGarbledRecordNamesItsFile) {
  WritePrevious("PopulationGeneration=0\r\n");
  std::ofstream(ReplayRecordFile(population_), std::ios::binary) << "generation x\r\n";
  EXPECT_THROW(OpenReplay(population_), FileError);
}

// A new record gives animat 1. With 5 food each, 17 wins over 200 as the lower number, until 240
// has more with 6.
TEST(BestReplayAnimatTest, HighestFoodAndLowestNumberOfEquals) {
  ReplayRecord record;
  EXPECT_EQ(BestReplayAnimat(record), 1);
  record.food[17] = 5;
  record.food[200] = 5;
  record.food[3] = 4;
  EXPECT_EQ(BestReplayAnimat(record), 17);
  record.food[240] = 6;
  EXPECT_EQ(BestReplayAnimat(record), 240);
}

}  // namespace
}  // namespace ravlox
