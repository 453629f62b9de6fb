#pragma once
// The one way ravlox-render writes a picture: encoded in memory, then handed to the file
// layer, which writes it beside its name and renames it into place, never through a
// symbolic link nor over anything but a regular file.

#include <QByteArray>
#include <QImage>
#include <string>

namespace ravlox::render {

// The bytes of a picture made in memory (a PNG, an SVG or a PDF painted into a QBuffer).
void SavePictureBytes(const QByteArray& bytes, const std::string& path);
// The image as a PNG picture.
void SavePicture(const QImage& image, const std::string& path);

}  // namespace ravlox::render
