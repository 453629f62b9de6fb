#include "genetics/work_copy_room.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "genetics_fixture.h"
#include "support/row_name.h"

namespace ravlox {
namespace {

namespace fs = std::filesystem;
using testing::PrintTo;  // rows print as their names

struct RoomRow {
  const char* name;
  std::uintmax_t population_size;
  bool made;
};

class WorkCopyRoomTest : public testing::GeneticsTest,
                         public ::testing::WithParamInterface<RoomRow> {};

// Room is made only where the population file is large, and what breeding did not take goes
// with the run.
TEST_P(WorkCopyRoomTest, IsMadeForALargePopulationAndGoesUntaken) {
  testing::WriteText(Population.PopulationFile, "");
  fs::resize_file(Population.PopulationFile, GetParam().population_size);
  const std::string room_file = WorkCopyRoomFile(Population.PopulationWorkCopy);
  {
    WorkCopyRoom room;
    room.Start(Population);
    room.Wait();
    EXPECT_EQ(fs::exists(room_file), GetParam().made);
    if (GetParam().made) {
      EXPECT_EQ(fs::file_size(room_file), 0u);
    }
  }
  EXPECT_FALSE(fs::exists(room_file));
}

INSTANTIATE_TEST_SUITE_P(Sizes, WorkCopyRoomTest,
                         ::testing::Values(RoomRow{"Small", 400 << 10, false},
                                           RoomRow{"Large", 100 << 20, true}),
                         testing::RowName());

}  // namespace
}  // namespace ravlox
