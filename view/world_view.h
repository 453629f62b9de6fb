#pragma once
// The world view: geometry of the cells on the client area, the sprites, and drawing.

#include <string>

#include "view/drawing_surface.h"

namespace ravlox {

struct WorldGridRecord;
struct WorldOptionsRecord;

// View geometry, computed by LayoutWorldView.
extern float CellWidth;      // pixels per column: client width / 100
extern float CellHeight;     // pixels per row: client height / 80
extern int CellPixelWidth;   // Round(CellWidth) + 1
extern int CellPixelHeight;  // Round(CellHeight) + 1
// The folder the sprite files are read from: "graphics" beside the executable.
extern std::string GraphicsFolder;
// The sprite folder of a program in `program_folder`: "graphics" beside it, as in the
// build folder, else "share/ravlox/graphics" of the prefix it is installed in; the first
// when neither exists, so that the start-up message names it.
std::string FindGraphicsFolder(const std::string& program_folder);

struct CellRect {
  int left, top, width, height;
};
// The rectangle cell (x, y) is drawn into.
CellRect CellRectangle(int x, int y);

void LayoutWorldView(const DrawingSurface& surface);
// A fresh set of fourteen images, filled from the files the graphics settings name;
// raises the error of the first file that cannot be read.
void LoadSprites(DrawingSurface& surface, const WorldOptionsRecord& options);
void ClearWorldView(DrawingSurface& surface);
// Black, then a randomly chosen barrier picture on every barrier cell of the playfield.
void DrawBarriers(DrawingSurface& surface, const WorldGridRecord& grid);
// Draws the animat image of heading 'n', 'e', 's' or 'w'; any other heading draws nothing.
void DrawAnimat(DrawingSurface& surface, int x, int y, char heading);
void EraseCell(DrawingSurface& surface, int x, int y);
void DrawFood(DrawingSurface& surface, const WorldGridRecord& grid);

}  // namespace ravlox
