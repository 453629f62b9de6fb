/*
 * Turns grid cells into pixels and draws barriers, food and animats on a surface. The view record
 * carries the state between calls: LayoutWorldView must fill its geometry before anything is
 * drawn, and again after the client size changes, while LoadSprites fills the image handles.
 * DrawBarriers comes first in a full redraw because it blacks out the whole area; food and animats
 * go on top, and EraseCell removes single cells.
 */
#include "view/world_view.h"

#include <cmath>
#include <filesystem>

#include "platform/files.h"
#include "settings/world_options.h"
#include "world/world_grid.h"

namespace ravlox {

namespace {

// Rounds to the nearest integer, halfway cases to the even one.
int RoundHalfEven(double value) {
  // nearbyint follows the current rounding mode and gives half-to-even under the default one: 2.5
  // becomes 2 and 3.5 becomes 4.
  return static_cast<int>(std::nearbyint(value));
}

ImageHandle Load(DrawingSurface& surface, const WorldViewRecord& view, const char* file) {
  return surface.LoadImage(JoinPath(view.GraphicsFolder, file));
}

void DrawInCell(DrawingSurface& surface, const WorldViewRecord& view, ImageHandle image, int x,
                int y) {
  // Handle 0 means the settings named no known picture, so the cell is left as it is.
  if (image == 0) return;
  const CellRect r = CellRectangle(view, x, y);
  surface.DrawImage(image, r.left, r.top, r.width, r.height);
}

}  // namespace

std::string FindGraphicsFolder(const std::string& program_folder) {
  const std::string beside = JoinPath(program_folder, "graphics");
  // For a program in /usr/bin this gives /usr/share/ravlox/graphics. The ".." is removed from the
  // text alone, without looking at the disk.
  const std::string installed =
      (std::filesystem::path(program_folder) / ".." / "share" / "ravlox" / "graphics")
          .lexically_normal()
          .string();
  return !FolderExists(beside) && FolderExists(installed) ? installed : beside;
}

CellRect CellRectangle(const WorldViewRecord& view, int x, int y) {
  // Cells count from 1, and the shift of 2 puts the first column partly outside the client area.
  // With a client width of 800, CellWidth is 8 and the picture 9 wide: column 1 covers pixels -2
  // to 6 and column 2 covers 6 to 14, so neighbours share a pixel.
  return {RoundHalfEven((x - 1) * static_cast<double>(view.CellWidth)) - 2,
          RoundHalfEven((y - 1) * static_cast<double>(view.CellHeight)) - 2, view.CellPixelWidth,
          view.CellPixelHeight};
}

void LayoutWorldView(const DrawingSurface& surface, WorldViewRecord& view) {
  const float width = static_cast<float>(surface.ClientWidth());
  const float height = static_cast<float>(surface.ClientHeight());
  view.CellWidth = static_cast<float>(static_cast<double>(width) / kPlayfieldWidth);
  view.CellHeight = static_cast<float>(static_cast<double>(height) / kPlayfieldHeight);
  // The extra pixel covers the uneven steps left by rounding positions: at CellWidth 8.3 columns
  // start 8 or 9 pixels apart, and a width of 8 would leave gaps.
  view.CellPixelWidth = RoundHalfEven(view.CellWidth) + 1;
  view.CellPixelHeight = RoundHalfEven(view.CellHeight) + 1;
}

void LoadSprites(DrawingSurface& surface, WorldViewRecord& view,
                 const WorldOptionsRecord& options) {
  // a fresh, empty set first: a failing file leaves the images after it empty
  SpriteSet& sprites = view.Sprites;
  sprites = SpriteSet{};
  const WorldOptionsRecord& o = options;

  const char* const* animat_files = nullptr;
  static constexpr const char* kBug[] = {"herb_north.png", "herb_east.png", "herb_south.png",
                                         "herb_west.png"};
  static constexpr const char* kPacMan[] = {"pac-man1_north.png", "pac-man1_east.png",
                                            "pac-man1_south.png", "pac-man1_west.png"};
  // Names are compared exactly; an unknown one leaves the handles at 0 and raises no error.
  if (o.WorldCritterGraphicsType == "Bug1") animat_files = kBug;
  if (o.WorldCritterGraphicsType == "Pac-Man1") animat_files = kPacMan;
  if (animat_files) {
    for (std::size_t i = 0; i < 4; ++i) sprites.animat[i] = Load(surface, view, animat_files[i]);
  }

  if (o.WorldFoodGraphicsType == "Grass1") sprites.food = Load(surface, view, "grass.png");
  if (o.WorldFoodGraphicsType == "Cherry1") sprites.food = Load(surface, view, "cherry1.png");

  // barrier 0..7, then the spare
  static constexpr const char* kBoulder[] = {
      "boulder1_north.png",     "boulder1_east.png",      "boulder1_south.png",
      "boulder1_west.png",      "boulderdark1_north.png", "boulderdark1_east.png",
      "boulderdark1_south.png", "boulderdark1_west.png",  "boulder1.png"};
  const char* single_file = nullptr;
  if (o.WorldBarrierGraphicsType == "Water1") single_file = "water1.png";
  if (o.WorldBarrierGraphicsType == "Pac-Man_Barrier1") single_file = "pac-man_barrier1.png";
  const bool boulders = o.WorldBarrierGraphicsType == "Boulder1";
  if (!boulders && !single_file) return;
  // A single-file type loads the same file into each of the eight slots, so DrawBarriers can pick
  // a slot without knowing the type.
  for (int i = 0; i < kBarrierPictures; ++i) {
    sprites.barrier[static_cast<std::size_t>(i)] =
        Load(surface, view, boulders ? kBoulder[i] : single_file);
  }
  sprites.spare_barrier = Load(surface, view, boulders ? kBoulder[kBarrierPictures] : single_file);
}

void ClearWorldView(DrawingSurface& surface) {
  surface.FillRect(0, 0, surface.ClientWidth(), surface.ClientHeight(), kBlack);
}

void DrawBarriers(DrawingSurface& surface, WorldViewRecord& view, const WorldGridRecord& grid) {
  ClearWorldView(surface);
  for (int x = 1; x <= kPlayfieldWidth; ++x) {
    for (int y = 1; y <= kPlayfieldHeight; ++y) {
      if (grid.At(x, y).Kind != CellBarrier) continue;
      // Drawn even when the handle is 0, so the stream advances once per barrier whatever sprites
      // are loaded. The generator is not restarted here, so a redraw of the same grid may show
      // other pictures.
      const int picture = view.BarrierPictureRandom.Below(kBarrierPictures);
      DrawInCell(surface, view, view.Sprites.barrier[static_cast<std::size_t>(picture)], x, y);
    }
  }
}

void DrawAnimat(DrawingSurface& surface, const WorldViewRecord& view, int x, int y, char heading) {
  int index = -1;
  switch (heading) {
    case 'n':
      index = 0;
      break;
    case 'e':
      index = 1;
      break;
    case 's':
      index = 2;
      break;
    case 'w':
      index = 3;
      break;
    default:
      return;
  }
  // The index follows the north, east, south, west order in which LoadSprites stored the files;
  // both must change together.
  DrawInCell(surface, view, view.Sprites.animat[static_cast<std::size_t>(index)], x, y);
}

void EraseCell(DrawingSurface& surface, const WorldViewRecord& view, int x, int y) {
  // The same rectangle as for drawing, so the whole picture goes, along with the pixel edge shared
  // with neighbours.
  const CellRect r = CellRectangle(view, x, y);
  surface.FillRect(r.left, r.top, r.width, r.height, kBlack);
}

void DrawFood(DrawingSurface& surface, const WorldViewRecord& view, const WorldGridRecord& grid) {
  for (int x = 1; x <= kPlayfieldWidth; ++x) {
    for (int y = 1; y <= kPlayfieldHeight; ++y) {
      if (grid.At(x, y).Food == 1) DrawInCell(surface, view, view.Sprites.food, x, y);
    }
  }
}

}  // namespace ravlox
