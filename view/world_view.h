#pragma once
// The world view: geometry of the cells on the client area, the sprites, and drawing.

#include <array>
#include <string>

#include "platform/random.h"
#include "view/drawing_surface.h"

namespace ravlox {

struct WorldGridRecord;
struct WorldOptionsRecord;

constexpr int kBarrierPictures = 8;

// The images of one surface, by the handles it gave them.
struct SpriteSet {
  std::array<ImageHandle, 4> animat{};  // north, east, south, west
  ImageHandle food = 0;
  std::array<ImageHandle, kBarrierPictures> barrier{};
  ImageHandle spare_barrier = 0;  // loaded with the barriers, never drawn
};

// What the world view of one drawing surface keeps between drawings; whoever owns the
// surface owns one, so that two views never share geometry, sprites or draws.
struct WorldViewRecord {
  // View geometry, computed by LayoutWorldView.
  float CellWidth = 0;      // pixels per column: client width / 100
  float CellHeight = 0;     // pixels per row: client height / 80
  int CellPixelWidth = 1;   // Round(CellWidth) + 1
  int CellPixelHeight = 1;  // Round(CellHeight) + 1
  // The folder the sprite files are read from: "graphics" beside the executable.
  std::string GraphicsFolder = "graphics";
  SpriteSet Sprites;  // loaded by LoadSprites into the surface
  // The barrier pictures are chosen by a generator of their own, so that what is drawn
  // never changes the draws of a run.
  Random BarrierPictureRandom{0x5EED};
};

// The sprite folder of a program in `program_folder`: "graphics" beside it, as in the
// build folder, else "share/ravlox/graphics" of the prefix it is installed in; the first
// when neither exists, so that the start-up message names it.
std::string FindGraphicsFolder(const std::string& program_folder);

struct CellRect {
  int left, top, width, height;
};
// The rectangle cell (x, y) is drawn into.
CellRect CellRectangle(const WorldViewRecord& view, int x, int y);

void LayoutWorldView(const DrawingSurface& surface, WorldViewRecord& view);
// A fresh set of fourteen images, filled from the files the graphics settings name;
// raises the error of the first file that cannot be read.
void LoadSprites(DrawingSurface& surface, WorldViewRecord& view, const WorldOptionsRecord& options);
void ClearWorldView(DrawingSurface& surface);
// Black, then a randomly chosen barrier picture on every barrier cell of the playfield.
void DrawBarriers(DrawingSurface& surface, WorldViewRecord& view, const WorldGridRecord& grid);
// Draws the animat image of heading 'n', 'e', 's' or 'w'; any other heading draws nothing.
void DrawAnimat(DrawingSurface& surface, const WorldViewRecord& view, int x, int y, char heading);
void EraseCell(DrawingSurface& surface, const WorldViewRecord& view, int x, int y);
void DrawFood(DrawingSurface& surface, const WorldViewRecord& view, const WorldGridRecord& grid);

}  // namespace ravlox
