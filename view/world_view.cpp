#include "view/world_view.h"

#include <array>
#include <cmath>
#include <filesystem>

#include "platform/files.h"
#include "platform/random.h"
#include "settings/world_options.h"
#include "world/world_grid.h"

namespace ravlox {

float CellWidth = 0;
float CellHeight = 0;
int CellPixelWidth = 1;
int CellPixelHeight = 1;
std::string GraphicsFolder = "graphics";

namespace {

constexpr int kBarrierPictures = 8;

struct SpriteSet {
  std::array<ImageHandle, 4> animat{};  // north, east, south, west
  ImageHandle food = 0;
  std::array<ImageHandle, kBarrierPictures> barrier{};
  ImageHandle spare_barrier = 0;  // loaded with the barriers, never drawn
};

SpriteSet Sprites;

// The barrier pictures are chosen by a generator of their own, so that what is drawn never
// changes the draws of a run.
Random BarrierPictureRandom(0x5EED);

// Rounds to the nearest integer, halfway cases to the even one.
int RoundHalfEven(double value) {
  return static_cast<int>(std::nearbyint(value));
}

ImageHandle Load(DrawingSurface& surface, const char* file) {
  return surface.LoadImage(JoinPath(GraphicsFolder, file));
}

void DrawInCell(DrawingSurface& surface, ImageHandle image, int x, int y) {
  if (image == 0) return;
  const CellRect r = CellRectangle(x, y);
  surface.DrawImage(image, r.left, r.top, r.width, r.height);
}

}  // namespace

std::string FindGraphicsFolder(const std::string& program_folder) {
  const std::string beside = JoinPath(program_folder, "graphics");
  const std::string installed =
      (std::filesystem::path(program_folder) / ".." / "share" / "ravlox" / "graphics")
          .lexically_normal()
          .string();
  return !FolderExists(beside) && FolderExists(installed) ? installed : beside;
}

CellRect CellRectangle(int x, int y) {
  return {RoundHalfEven((x - 1) * static_cast<double>(CellWidth)) - 2,
          RoundHalfEven((y - 1) * static_cast<double>(CellHeight)) - 2, CellPixelWidth,
          CellPixelHeight};
}

void LayoutWorldView(const DrawingSurface& surface) {
  const float width = static_cast<float>(surface.ClientWidth());
  const float height = static_cast<float>(surface.ClientHeight());
  CellWidth = static_cast<float>(static_cast<double>(width) / kPlayfieldWidth);
  CellHeight = static_cast<float>(static_cast<double>(height) / kPlayfieldHeight);
  CellPixelWidth = RoundHalfEven(CellWidth) + 1;
  CellPixelHeight = RoundHalfEven(CellHeight) + 1;
}

void LoadSprites(DrawingSurface& surface, const WorldOptionsRecord& options) {
  // a fresh, empty set first: a failing file leaves the images after it empty
  Sprites = SpriteSet{};
  const WorldOptionsRecord& o = options;

  const char* const* animat_files = nullptr;
  static constexpr const char* kBug[] = {"herb_north.png", "herb_east.png", "herb_south.png",
                                         "herb_west.png"};
  static constexpr const char* kPacMan[] = {"pac-man1_north.png", "pac-man1_east.png",
                                            "pac-man1_south.png", "pac-man1_west.png"};
  if (o.WorldCritterGraphicsType == "Bug1") animat_files = kBug;
  if (o.WorldCritterGraphicsType == "Pac-Man1") animat_files = kPacMan;
  if (animat_files) {
    for (int i = 0; i < 4; ++i) Sprites.animat[i] = Load(surface, animat_files[i]);
  }

  if (o.WorldFoodGraphicsType == "Grass1") Sprites.food = Load(surface, "grass.png");
  if (o.WorldFoodGraphicsType == "Cherry1") Sprites.food = Load(surface, "cherry1.png");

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
  for (int i = 0; i < kBarrierPictures; ++i) {
    Sprites.barrier[i] = Load(surface, boulders ? kBoulder[i] : single_file);
  }
  Sprites.spare_barrier = Load(surface, boulders ? kBoulder[kBarrierPictures] : single_file);
}

void ClearWorldView(DrawingSurface& surface) {
  surface.FillRect(0, 0, surface.ClientWidth(), surface.ClientHeight(), kBlack);
}

void DrawBarriers(DrawingSurface& surface, const WorldGridRecord& grid) {
  ClearWorldView(surface);
  for (int x = 1; x <= kPlayfieldWidth; ++x) {
    for (int y = 1; y <= kPlayfieldHeight; ++y) {
      if (grid.At(x, y).Kind != CellBarrier) continue;
      DrawInCell(surface, Sprites.barrier[BarrierPictureRandom.Below(kBarrierPictures)], x, y);
    }
  }
}

void DrawAnimat(DrawingSurface& surface, int x, int y, char heading) {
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
  DrawInCell(surface, Sprites.animat[index], x, y);
}

void EraseCell(DrawingSurface& surface, int x, int y) {
  const CellRect r = CellRectangle(x, y);
  surface.FillRect(r.left, r.top, r.width, r.height, kBlack);
}

void DrawFood(DrawingSurface& surface, const WorldGridRecord& grid) {
  for (int x = 1; x <= kPlayfieldWidth; ++x) {
    for (int y = 1; y <= kPlayfieldHeight; ++y) {
      if (grid.At(x, y).Food == 1) DrawInCell(surface, Sprites.food, x, y);
    }
  }
}

}  // namespace ravlox
