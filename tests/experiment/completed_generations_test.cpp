#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/rotation.h"
#include "experiment/experiment_layout.h"
#include "support/row_name.h"
#include "support/scratch_folder.h"

namespace ravlox {
namespace {

using testing::PrintTo;  // rows print as their names

void WriteGeneration(const std::filesystem::path& file, int generation) {
  std::ofstream(file, std::ios::binary)
      << "[Main]\r\nPopulationName=pop\r\nPopulationGeneration=" << generation << "\r\n";
}

struct Case {
  const char* name;
  int population;  // the population file's generation
  int work_copy;   // the bred work copy's, 0 for none
  bool marker;
  int completed;
};

class CompletedGenerationsTest : public ::testing::TestWithParam<Case> {};

// A pending rotation counts one short, whether or not the population file was already
// replaced, so that a resumed run is started and its Open finishes the rotation.
TEST_P(CompletedGenerationsTest, CountsAPendingRotationOneShort) {
  const Case& c = GetParam();
  const testing::ScratchFolder folder("completed");
  std::filesystem::create_directories(folder / "_temp");
  const std::string file = (folder / "pop.npf").string();
  WriteGeneration(file, c.population);
  if (c.work_copy) WriteGeneration(folder / "_temp" / "pop.npf", c.work_copy);
  if (c.marker) std::ofstream(RotationMarkerFileOf(file)) << "[Main]\r\nPopulationName=pop\r\n";
  EXPECT_EQ(CompletedGenerations(file), c.completed);
}

INSTANTIATE_TEST_SUITE_P(Cases, CompletedGenerationsTest,
                         ::testing::Values(Case{"NoRotation", 2, 3, false, 2},
                                           Case{"PendingBeforeRename", 1, 2, true, 1},
                                           Case{"PendingAfterRename", 2, 2, true, 1},
                                           Case{"MarkerWithoutWorkCopy", 2, 0, true, 1}),
                         testing::RowName());

}  // namespace
}  // namespace ravlox
