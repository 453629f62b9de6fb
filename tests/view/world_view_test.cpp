/*
 * Checks how the playfield is laid out on the client area, which picture files the settings
 * select, and what is drawn for animats, food and barriers, by reading the calls a
 * RecordingSurface kept. Layout comes before drawing where positions are compared, and loading
 * comes before drawing where a picture is expected. Handles tie the two together: the surface
 * numbers its loads from 1, so with default settings 1 to 4 are the animat's headings, 5 is the
 * food, 6 to 13 are the barriers and 14 is the spare. Barrier pictures also depend on what the
 * same view has drawn before.
 */
#include "view/world_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/random.h"
#include "settings/world_options.h"
#include "support/recording_window.h"
#include "support/row_name.h"
#include "world/world_grid.h"

namespace ravlox {
namespace {

using testing::PrintTo;  // rows print as their names

using testing::RecordingSurface;

class WorldViewTest : public ::testing::Test {
 protected:
  // the graphics types the sprites are chosen by
  WorldOptionsRecord WorldOptions;
  // Given without a closing slash; loading puts one between the folder and the file name.
  void SetUp() override { view_.GraphicsFolder = "/gfx"; }
  // the file names given to LoadImage, without the folder
  std::vector<std::string> LoadedFiles() const {
    std::vector<std::string> names;
    // Five characters are the length of "/gfx/", so this must change together with the folder set
    // in SetUp.
    for (const std::string& path : surface_.loaded) names.push_back(path.substr(5));
    return names;
  }
  RecordingSurface surface_;
  WorldViewRecord view_;
};

// A client area and the cell sizes expected from it. The rows are filled by position, and `name`
// is the member RowName and PrintTo need.
struct GeometryCase {
  const char* name;
  int width, height;
  float cell_width, cell_height;
  int pixel_width, pixel_height;
};

class LayoutTest : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(LayoutTest, CellSizes) {
  const GeometryCase& c = GetParam();
  RecordingSurface surface;
  surface.width = c.width;
  surface.height = c.height;
  WorldViewRecord view;
  LayoutWorldView(surface, view);
  EXPECT_FLOAT_EQ(view.CellWidth, c.cell_width);
  EXPECT_FLOAT_EQ(view.CellHeight, c.cell_height);
  EXPECT_EQ(view.CellPixelWidth, c.pixel_width);
  EXPECT_EQ(view.CellPixelHeight, c.pixel_height);
}

// A cell is a hundredth of the width and an eightieth of the height; its pixel size is that value
// rounded, plus one. Halves go to the even neighbour: 6.5 gives 6 + 1 = 7, and 1.5 gives 2 + 1 =
// 3. The extra pixel keeps even a 1 by 1 window at cells of one pixel.
INSTANTIATE_TEST_SUITE_P(
    Sizes, LayoutTest,
    ::testing::Values(GeometryCase{"HalvesRoundToEven", 650, 120, 6.5f, 1.5f, 7, 3},
                      GeometryCase{"StartSize", 771, 533, 7.71f, 533.0f / 80, 9, 8},
                      GeometryCase{"WholeCells", 800, 640, 8.0f, 8.0f, 9, 9},
                      GeometryCase{"TinyWindow", 1, 1, 0.01f, 0.0125f, 1, 1}),
    testing::RowName());

// A cell starts at (index - 1) times the cell size, rounded, less 2. With cells of 8 the first
// starts at 0 - 2 = -2 and column 100 at 792 - 2 = 790. Being 9 pixels wide at a step of 8,
// neighbours share one pixel.
TEST(CellRectangleTest, CornersOfAnEightPixelGrid) {
  RecordingSurface surface;
  surface.width = 800;
  surface.height = 640;
  WorldViewRecord view;
  LayoutWorldView(surface, view);
  const CellRect first = CellRectangle(view, 1, 1);
  EXPECT_EQ(first.left, -2);
  EXPECT_EQ(first.top, -2);
  EXPECT_EQ(first.width, 9);
  EXPECT_EQ(first.height, 9);
  const CellRect last = CellRectangle(view, 100, 80);
  EXPECT_EQ(last.left, 790);
  EXPECT_EQ(last.top, 630);
}

TEST(CellRectangleTest, HalfwayProductsRoundToEven) {
  RecordingSurface surface;
  // Makes a cell 12.5 wide, so even columns fall exactly on a half. Column 2 gives 12 - 2 = 10 and
  // column 4 gives 38 - 2 = 36; rounding halves up would give 11 for column 2.
  surface.width = 1250;
  WorldViewRecord view;
  LayoutWorldView(surface, view);
  EXPECT_EQ(CellRectangle(view, 2, 1).left, 10);  // 12.5 rounds to 12
  EXPECT_EQ(CellRectangle(view, 4, 1).left, 36);  // 37.5 rounds to 38
}

// The order matters as much as the names, since the handles other tests expect follow from it:
// four headings, the food, eight barrier pictures, then the spare.
TEST_F(WorldViewTest, DefaultSettingsLoadFourteenFilesInOrder) {
  LoadSprites(surface_, view_, WorldOptions);
  const std::vector<std::string> expected = {"herb_north.png",
                                             "herb_east.png",
                                             "herb_south.png",
                                             "herb_west.png",
                                             "grass.png",
                                             "boulder1_north.png",
                                             "boulder1_east.png",
                                             "boulder1_south.png",
                                             "boulder1_west.png",
                                             "boulderdark1_north.png",
                                             "boulderdark1_east.png",
                                             "boulderdark1_south.png",
                                             "boulderdark1_west.png",
                                             "boulder1.png"};
  EXPECT_EQ(LoadedFiles(), expected);
  EXPECT_EQ(surface_.loaded.front(), "/gfx/herb_north.png");
}

TEST_F(WorldViewTest, OtherSpriteSets) {
  WorldOptions.WorldCritterGraphicsType = "Pac-Man1";
  WorldOptions.WorldFoodGraphicsType = "Cherry1";
  WorldOptions.WorldBarrierGraphicsType = "Pac-Man_Barrier1";
  LoadSprites(surface_, view_, WorldOptions);
  std::vector<std::string> expected = {"pac-man1_north.png", "pac-man1_east.png",
                                       "pac-man1_south.png", "pac-man1_west.png", "cherry1.png"};
  // These sets have one barrier picture without headings, loaded again for each of the eight
  // barrier places and the spare, so the total stays at 4 + 1 + 9 = 14.
  expected.insert(expected.end(), 9, "pac-man_barrier1.png");
  EXPECT_EQ(LoadedFiles(), expected);
}

TEST_F(WorldViewTest, WaterLoadsOnePictureNineTimes) {
  WorldOptions.WorldBarrierGraphicsType = "Water1";
  LoadSprites(surface_, view_, WorldOptions);
  const std::vector<std::string> files = LoadedFiles();
  ASSERT_EQ(files.size(), 14u);
  // Index 5 is the first load after the four headings and the food, that is handle 6.
  for (std::size_t i = 5; i < 14; ++i) EXPECT_EQ(files[i], "water1.png");
}

// The settings are compared with case, although the file names are in lower case. Only the four
// animat loads drop out, leaving 14 - 4 = 10, and drawing an animat without a picture is silently
// skipped.
TEST_F(WorldViewTest, AnimatSettingInWrongCaseLoadsNoAnimat) {
  WorldOptions.WorldCritterGraphicsType = "pac-man1";
  LoadSprites(surface_, view_, WorldOptions);
  EXPECT_EQ(LoadedFiles().front(), "grass.png");
  EXPECT_EQ(surface_.loaded.size(), 10u);
  surface_.calls.clear();
  DrawAnimat(surface_, view_, 5, 5, 'n');
  EXPECT_TRUE(surface_.calls.empty());
}

TEST_F(WorldViewTest, UnknownValuesLoadNothing) {
  WorldOptions.WorldCritterGraphicsType = "Cat1";
  // The lower-case first letter alone keeps this from matching.
  WorldOptions.WorldFoodGraphicsType = "grass1";
  WorldOptions.WorldBarrierGraphicsType = "";
  LoadSprites(surface_, view_, WorldOptions);
  EXPECT_TRUE(surface_.loaded.empty());
}

TEST_F(WorldViewTest, HeadingsPickTheirImage) {
  LayoutWorldView(surface_, view_);
  LoadSprites(surface_, view_, WorldOptions);  // handles 1..4 are north, east, south, west
  const char headings[] = {'n', 'e', 's', 'w'};
  for (int i = 0; i < 4; ++i) DrawAnimat(surface_, view_, 3, 4, headings[i]);
  // Stops the test here on a wrong count, because the loop below indexes the calls.
  ASSERT_EQ(surface_.calls.size(), 4u);
  const CellRect r = CellRectangle(view_, 3, 4);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(surface_.calls[i].op, "image");
    EXPECT_EQ(surface_.calls[i].image, static_cast<int>(i) + 1);
    EXPECT_EQ(surface_.calls[i].left, r.left);
    EXPECT_EQ(surface_.calls[i].top, r.top);
    EXPECT_EQ(surface_.calls[i].width, view_.CellPixelWidth);
  }
}

// Headings are lower-case letters only: even 'N' finds no picture, although all four are loaded.
TEST_F(WorldViewTest, HeadingOutsideTheFourDrawsNothing) {
  LayoutWorldView(surface_, view_);
  LoadSprites(surface_, view_, WorldOptions);
  for (char heading : {'N', 'x', '\0', ' '}) DrawAnimat(surface_, view_, 3, 4, heading);
  EXPECT_TRUE(surface_.calls.empty());
}

TEST_F(WorldViewTest, EraseCellFillsItsRectangleBlack) {
  LayoutWorldView(surface_, view_);
  EraseCell(surface_, view_, 10, 20);
  ASSERT_EQ(surface_.calls.size(), 1u);
  const auto& call = surface_.calls[0];
  const CellRect r = CellRectangle(view_, 10, 20);
  EXPECT_EQ(call.op, "fill");
  EXPECT_EQ(call.rgb, kBlack);
  EXPECT_EQ(call.left, r.left);
  EXPECT_EQ(call.top, r.top);
  EXPECT_EQ(call.width, r.width);
  EXPECT_EQ(call.height, r.height);
}

class GridDrawingTest : public WorldViewTest {
 protected:
  void SetUp() override {
    // Sets the graphics folder, which LoadSprites needs further down.
    WorldViewTest::SetUp();
    grid_ = std::make_unique<WorldGridRecord>();
    ResetGrid(*grid_, CellFree);
    LayoutWorldView(surface_, view_);
    // Loads with the default settings before the test body runs; a test that changes WorldOptions
    // has to load again. Neither this nor the layout draws, so the tests start with no recorded
    // calls.
    LoadSprites(surface_, view_, WorldOptions);
  }
  std::unique_ptr<WorldGridRecord> grid_;
};

TEST_F(GridDrawingTest, BarriersClearFirstThenDrawColumnByColumn) {
  // Set out of order on purpose of the check: drawing must follow the grid, x outside and y
  // inside, giving (3, 1), (3, 9), (7, 2).
  grid_->At(7, 2).Kind = CellBarrier;
  grid_->At(3, 9).Kind = CellBarrier;
  grid_->At(3, 1).Kind = CellBarrier;
  DrawBarriers(surface_, view_, *grid_);
  ASSERT_EQ(surface_.calls.size(), 4u);  // the border is never drawn
  EXPECT_EQ(surface_.calls[0].op, "fill");
  EXPECT_EQ(surface_.calls[0].width, 771);
  EXPECT_EQ(surface_.calls[0].height, 533);
  const int cells[][2] = {{3, 1}, {3, 9}, {7, 2}};
  for (int i = 0; i < 3; ++i) {
    // Call 0 is the clearing fill, so barrier i is call i + 1.
    const auto& call = surface_.calls[static_cast<std::size_t>(i) + 1];
    EXPECT_EQ(call.op, "image");
    EXPECT_EQ(call.left, CellRectangle(view_, cells[i][0], cells[i][1]).left);
    EXPECT_EQ(call.top, CellRectangle(view_, cells[i][0], cells[i][1]).top);
    // barriers 0..7 are handles 6..13; the spare (14) is never drawn
    EXPECT_GE(call.image, 6);
    EXPECT_LE(call.image, 13);
  }
}

TEST_F(GridDrawingTest, BarrierPicturesVary) {
  for (int x = 1; x <= kPlayfieldWidth; ++x) grid_->At(x, 40).Kind = CellBarrier;
  DrawBarriers(surface_, view_, *grid_);
  // Fifteen places, so that handles up to the spare's 14 can be used as an index.
  std::vector<bool> seen(15, false);
  for (const auto& call : surface_.calls) {
    if (call.op == "image") seen[static_cast<std::size_t>(call.image)] = true;
  }
  // A whole row of barriers has to use each of the eight pictures at least once. The choice
  // repeats for a fresh view, so the outcome does not change from run to run.
  for (std::size_t handle = 6; handle <= 13; ++handle) EXPECT_TRUE(seen[handle]) << handle;
}

// The barrier pictures (0..7) chosen for the barriers of the grid, in the order drawn.
std::vector<int> BarrierPictures(RecordingSurface& surface, WorldViewRecord& view,
                                 const WorldGridRecord& grid) {
  // Drops earlier drawing, so the result covers this one pass. The view itself is not reset, and a
  // second pass on it goes on choosing from where the first stopped.
  surface.calls.clear();
  DrawBarriers(surface, view, grid);
  std::vector<int> pictures;
  for (const auto& call : surface.calls) {
    // Relative to the view's own first barrier handle, so that views loaded at different times can
    // be compared; the view's sprites must be loaded already.
    if (call.op == "image") pictures.push_back(call.image - view.Sprites.barrier[0]);
  }
  return pictures;
}

TEST_F(GridDrawingTest, AFreshViewChoosesTheSamePictures) {
  for (int x = 1; x <= 12; ++x) grid_->At(x, 40).Kind = CellBarrier;
  // Pins the exact sequence: the first barrier gets picture 7, which is handle 6 + 7 = 13. A
  // change to the generator, its starting state or the number of draws per barrier shows up here.
  const std::vector<int> expected = {7, 2, 1, 4, 4, 6, 3, 4, 6, 6, 2, 3};
  EXPECT_EQ(BarrierPictures(surface_, view_, *grid_), expected);
}

TEST_F(GridDrawingTest, ViewsChooseTheirPicturesApart) {
  for (int x = 1; x <= 12; ++x) grid_->At(x, 40).Kind = CellBarrier;
  // Each view gets its own layout and sprites, but surfaces may be shared. A second load on one
  // surface continues the numbering, so its first barrier is handle 20 instead of 6.
  const auto fresh_view = [this](RecordingSurface& surface) {
    auto view = std::make_unique<WorldViewRecord>();
    LayoutWorldView(surface, *view);
    LoadSprites(surface, *view, WorldOptions);
    return view;
  };
  RecordingSurface other_surface;
  const auto other = fresh_view(other_surface);
  const std::vector<int> fresh = BarrierPictures(other_surface, *other, *grid_);
  // Uses up the first sequence of view_, so that the next line compares its second pass with a
  // first one.
  BarrierPictures(surface_, view_, *grid_);
  EXPECT_NE(BarrierPictures(surface_, view_, *grid_), fresh);  // its own draws go on
  // Made after the other two views have drawn; a choice shared by the whole process would have
  // moved on by now.
  const auto third = fresh_view(other_surface);
  EXPECT_EQ(BarrierPictures(other_surface, *third, *grid_), fresh);  // others never moved it
}

TEST_F(GridDrawingTest, FoodOnFoodCellsOnlyWithoutClearing) {
  grid_->At(1, 1).Food = 1;
  grid_->At(100, 80).Food = 1;
  grid_->At(50, 50).Food = 0;
  // Exactly two calls must follow: a clearing fill or a picture for the cell with Food 0 would
  // raise the count. Column 100 starts at 99 * 7.71 = 763.29, rounded to 763, less 2.
  DrawFood(surface_, view_, *grid_);
  ASSERT_EQ(surface_.calls.size(), 2u);
  EXPECT_EQ(surface_.calls[0].image, 5);
  EXPECT_EQ(surface_.calls[0].left, -2);
  EXPECT_EQ(surface_.calls[1].left, CellRectangle(view_, 100, 80).left);
}

TEST_F(GridDrawingTest, ClearFillsTheClientArea) {
  ClearWorldView(surface_);
  ASSERT_EQ(surface_.calls.size(), 1u);
  EXPECT_EQ(surface_.calls[0].left, 0);
  EXPECT_EQ(surface_.calls[0].width, 771);
}

// LoadImage fails for one file name.
class FailingSurface : public RecordingSurface {
 public:
  std::string failing;
  ImageHandle LoadImage(const std::string& path) override {
    // Throws before the base class records the path, so a failed file takes no handle and is
    // missing from `loaded`. Set `failing` before loading, since every path ends with an empty
    // string.
    if (path.ends_with(failing)) throw std::runtime_error(path + ": cannot be read");
    return RecordingSurface::LoadImage(path);
  }
};

TEST_F(WorldViewTest, FailingFileStopsLoadingAndLeavesLaterImagesEmpty) {
  FailingSurface surface;
  surface.failing = "herb_south.png";
  EXPECT_THROW(LoadSprites(surface, view_, WorldOptions), std::runtime_error);
  // North and east came before the failure; nothing after the south picture was tried.
  EXPECT_EQ(surface.loaded.size(), 2u);
  LayoutWorldView(surface, view_);
  DrawAnimat(surface, view_, 2, 2, 'n');
  // The south picture and the food were left without a handle, so drawing them must add no call.
  // That leaves the north animat as the only one.
  DrawAnimat(surface, view_, 2, 2, 's');
  auto grid = std::make_unique<WorldGridRecord>();
  ResetGrid(*grid, CellFree);
  grid->At(2, 2).Food = 1;
  DrawFood(surface, view_, *grid);
  ASSERT_EQ(surface.calls.size(), 1u);  // only the north image was loaded
  EXPECT_EQ(surface.calls[0].image, 1);
}

}  // namespace
}  // namespace ravlox
