/*
 * Paints into one off-screen RGB32 image, with the drawing calls and Resize passing the rectangle
 * they touched to on_changed so that its owner can repaint just that part. PNG pictures are
 * decoded once per load and numbered from 1; DrawImage takes such a number and keeps a scaled copy
 * for each size it is asked for. An image must therefore be loaded before it is drawn.
 */
#include "gui/qt_surface.h"

#include <QFileInfo>
#include <QPainter>

#include "platform/files.h"

namespace ravlox::gui {

// Sizes below 1 are raised to 1, as a QImage without width or height is null and QPainter cannot
// paint on it.
QtSurface::QtSurface(int width, int height)
    : canvas_(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32) {
  canvas_.fill(Qt::black);
}

void QtSurface::Resize(int width, int height) {
  canvas_ = QImage(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
  canvas_.fill(Qt::black);
  // Only the scaled copies go; the loaded pictures stay, so handles given out earlier remain
  // valid.
  scaled_.clear();
  Changed(canvas_.rect());
}

void QtSurface::Changed(const QRect& rect) {
  if (on_changed) on_changed(rect);
}

void QtSurface::FillRect(int left, int top, int width, int height, unsigned rgb) {
  QPainter painter(&canvas_);
  const QRect rect(left, top, width, height);
  painter.fillRect(rect, QColor::fromRgb(static_cast<QRgb>(rgb)));
  Changed(rect);
}

void QtSurface::DrawImage(ImageHandle image, int left, int top, int width, int height) {
  // Handles run from 1 to images_.size(); any other, such as 0, or an empty target draws nothing
  // and reports no change.
  if (image < 1 || image > static_cast<int>(images_.size()) || width < 1 || height < 1) return;
  auto key = std::make_tuple(image, width, height);
  auto it = scaled_.find(key);
  if (it == scaled_.end()) {
    // an area-averaging scale keeps small sprites sharp and smooth
    QImage scaled = images_[static_cast<std::size_t>(image - 1)].scaled(
        width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    it = scaled_.emplace(key, std::move(scaled)).first;
  }
  QPainter painter(&canvas_);
  painter.drawImage(left, top, it->second);
  Changed(QRect(left, top, width, height));
}

void QtSurface::DrawText(int x, int y, std::string_view text) {
  QPainter painter(&canvas_);
  painter.setPen(QColor(230, 230, 230));
  const QString string = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  const QFontMetrics metrics(painter.font());
  // drawText wants the baseline, so the ascent is added to make y the top of the text: y 5 with an
  // ascent of 12 gives 17.
  painter.drawText(x, y + metrics.ascent(), string);
  Changed(QRect(x, y, metrics.horizontalAdvance(string) + 1, metrics.height()));
}

ImageHandle QtSurface::LoadImage(const std::string& path) {
  const QString file = QString::fromStdString(path);
  if (!QFileInfo(file).isFile()) throw FileError(path, "the picture file does not exist");
  QImage decoded;
  // Throwing before anything is stored leaves the earlier picture and its handle in use when a
  // reload fails.
  if (!decoded.load(file, "PNG")) throw FileError(path, "cannot be read as a PNG picture");
  decoded.convertTo(QImage::Format_ARGB32_Premultiplied);
  // emplace leaves an existing entry alone, so the new number counts only for a new path: with two
  // pictures loaded, a third path gets handle 3, kept at index 2.
  auto [it, added] = handles_by_path_.emplace(path, static_cast<ImageHandle>(images_.size() + 1));
  if (added) {
    images_.push_back(std::move(decoded));
  } else {
    images_[static_cast<std::size_t>(it->second - 1)] = std::move(decoded);
    // Without this, DrawImage would go on finding scaled copies of the old picture under the same
    // handle.
    std::erase_if(scaled_, [handle = it->second](const auto& entry) {
      return std::get<0>(entry.first) == handle;
    });
  }
  return it->second;
}

}  // namespace ravlox::gui
