#pragma once
// The drawing surface of the world view, which each front end implements on its own canvas.

#include <string>
#include <string_view>

namespace ravlox {

// Colours are 0xRRGGBB.
constexpr unsigned kBlack = 0x000000;

// A handle of a decoded image; 0 is the empty image, which draws nothing.
using ImageHandle = int;

class DrawingSurface {
 public:
  virtual ~DrawingSurface() = default;
  virtual int ClientWidth() const = 0;
  virtual int ClientHeight() const = 0;
  virtual void FillRect(int left, int top, int width, int height, unsigned rgb) = 0;
  // Draws the image stretched into the rectangle, blended by its alpha.
  virtual void DrawImage(ImageHandle image, int left, int top, int width, int height) = 0;
  // Writes a text with its top-left corner at (x, y).
  virtual void DrawText(int x, int y, std::string_view text) = 0;
  // Decodes a PNG file; raises an error naming the file when it cannot be read or decoded.
  virtual ImageHandle LoadImage(const std::string& path) = 0;
};

}  // namespace ravlox
