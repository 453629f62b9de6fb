#pragma once
// The world view's drawing surface: one image of the client area that the drawing
// operations paint into and the window's paint event shows.

#include <QImage>
#include <QRect>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "app/main_window.h"

namespace ravlox::gui {

class QtSurface : public DrawingSurface {
 public:
  QtSurface(int width, int height);

  int ClientWidth() const override { return canvas_.width(); }
  int ClientHeight() const override { return canvas_.height(); }
  void FillRect(int left, int top, int width, int height, unsigned rgb) override;
  void DrawImage(ImageHandle image, int left, int top, int width, int height) override;
  void DrawText(int x, int y, std::string_view text) override;
  // Loading a file again decodes it afresh into the handle it had, so repeated Starts
  // keep one image per file.
  ImageHandle LoadImage(const std::string& path) override;

  // A new client size: the picture is cleared to black.
  void Resize(int width, int height);
  const QImage& Canvas() const { return canvas_; }
  // Puts back a picture taken with Canvas() at the same size.
  void SetCanvas(const QImage& picture) {
    canvas_ = picture;
    Changed(canvas_.rect());
  }
  // Called with every changed rectangle, so that the window can schedule a repaint.
  std::function<void(const QRect&)> on_changed;

 private:
  void Changed(const QRect& rect);

  QImage canvas_;
  std::vector<QImage> images_;  // handle h is images_[h - 1]
  std::map<std::string, ImageHandle> handles_by_path_;
  // images scaled to the cell size once, by (handle, width, height)
  std::map<std::tuple<ImageHandle, int, int>, QImage> scaled_;
};

}  // namespace ravlox::gui
