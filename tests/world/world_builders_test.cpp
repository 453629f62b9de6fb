/*
 * Checks that BuildWorld picks its builder by the exact world type string. Each row builds one
 * world by name and a second by calling the expected builder directly, with two generators started
 * from the same seed, then compares the result flag, the clearance and the cells. A last test
 * confirms that two spellings really lead to different worlds.
 */
#include "world/world_builders.h"

#include <gtest/gtest.h>

#include "platform/random.h"
#include "support/recording_window.h"
#include "support/row_name.h"
#include "world/grid_helpers.h"

namespace ravlox {
namespace {

using testing::PrintTo;  // rows print as their names

enum class Layout { kDefault, kRounded, kPacman, kMaze1, kMaze2 };

// Returns true for the builders that report no result, so that a row can compare one flag for all
// layouts; only the mazes can report failure.
bool BuildDirectly(Layout layout, WorldGridRecord& grid, Random& random, MainWindow& window) {
  switch (layout) {
    case Layout::kRounded:
      BuildRoundedBarriersWorld(grid, random);
      return true;
    case Layout::kPacman:
      BuildPacmanWorld(grid, random);
      return true;
    case Layout::kMaze1:
      return BuildMaze1World(grid, random, window);
    case Layout::kMaze2:
      return BuildMaze2World(grid, random, window);
    default:
      BuildDefaultWorld(grid, random);
      return true;
  }
}

struct ChoiceCase {
  const char* name;
  const char* world_type;
  Layout layout;
};

class BuildWorldTest : public ::testing::TestWithParam<ChoiceCase> {
 protected:
};

TEST_P(BuildWorldTest, ChoosesTheBuilderByExactName) {
  for (std::uint64_t seed = 1; seed <= 5; ++seed) {
    testing::RecordingWindow window;
    // Two generators are needed because a build advances the one it gets; sharing one would give
    // the second build other draws and another world.
    Random chosen(seed), direct(seed);
    auto by_name = testing::NewGrid();
    auto expected = testing::NewGrid();
    const bool built = BuildWorld(GetParam().world_type, *by_name, chosen, window);
    EXPECT_EQ(built, BuildDirectly(GetParam().layout, *expected, direct, window));
    EXPECT_EQ(by_name->StartClearance, expected->StartClearance);
    EXPECT_TRUE(testing::SameKinds(*by_name, *expected)) << seed;
  }
}

// The first string is the row's label, the second the type under test. The last four rows pin the
// fallback: changed case, a trailing blank, an empty string and an unlisted name all give the
// default world without an error.
INSTANTIATE_TEST_SUITE_P(Names, BuildWorldTest,
                         ::testing::Values(ChoiceCase{"RoundedBarriers1", "RoundedBarriers1",
                                                      Layout::kRounded},
                                           ChoiceCase{"Pacman1", "Pac-man1", Layout::kPacman},
                                           ChoiceCase{"Maze1", "Maze1", Layout::kMaze1},
                                           ChoiceCase{"Maze2", "Maze2", Layout::kMaze2},
                                           ChoiceCase{"LowerCaseMaze1", "maze1", Layout::kDefault},
                                           ChoiceCase{"TrailingBlank", "Maze1 ", Layout::kDefault},
                                           ChoiceCase{"Empty", "", Layout::kDefault},
                                           ChoiceCase{"Other", "Default", Layout::kDefault}),
                         testing::RowName());

TEST(BuildWorldChoiceTest, LetterCaseChoosesADifferentWorld) {
  testing::RecordingWindow window;
  Random first(9), second(9);
  auto maze = testing::NewGrid();
  auto fallback = testing::NewGrid();
  BuildWorld("Maze1", *maze, first, window);
  BuildWorld("maze1", *fallback, second, window);
  EXPECT_FALSE(testing::SameKinds(*maze, *fallback));
  // The default builder sets 4, so this ties the fallback to it beyond merely differing from the
  // maze.
  EXPECT_EQ(fallback->StartClearance, 4);
}

}  // namespace
}  // namespace ravlox
