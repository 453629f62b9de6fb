/*
 * Turns images into PNG bytes in memory and passes finished bytes to WriteFileAtomically, so an
 * encoding that fails throws before anything is written.
 */
#include "render/picture_file.h"

#include <QBuffer>
#include <string_view>

#include "platform/files.h"

namespace ravlox::render {

// The view takes its length from size(), so zero bytes within a picture are kept.
void SavePictureBytes(const QByteArray& bytes, const std::string& path) {
  WriteFileAtomically(path,
                      std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

void SavePicture(const QImage& image, const std::string& path) {
  // checked first, so that a refused name costs no encoding
  RefuseSpecialOutput(path);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) throw FileError(path, "cannot be encoded as a PNG picture");
  SavePictureBytes(bytes, path);
}

}  // namespace ravlox::render
