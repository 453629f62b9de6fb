#include "platform/text_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

#include "platform/files.h"

namespace ravlox {

namespace {
constexpr std::size_t kBufferSize = 1 << 20;
}

TextWriter::TextWriter(const std::string& path, Mode mode) {
  Open(path, mode);
}

TextWriter::~TextWriter() {
  if (fd_ >= 0) {
    try {
      Flush({});
    } catch (...) {
      // an error here is reported by Close(); a writer abandoned by an error stays silent
    }
    ::close(fd_);
  }
  delete[] buffer_;
}

void TextWriter::Open(const std::string& path, Mode mode) {
  if (fd_ >= 0) Close();
  name_ = path;
  if (mode == Mode::kNewFile && ::unlink(path.c_str()) != 0 && errno != ENOENT)
    throw FileError(path, std::string("cannot delete: ") + std::strerror(errno));
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (mode == Mode::kAppend ? O_APPEND : O_TRUNC);
  fd_ = ::open(path.c_str(), flags, 0666);
  if (fd_ < 0) {
    throw FileError(path, std::string(mode == Mode::kAppend ? "cannot open for appending: "
                                                            : "cannot create: ") +
                              std::strerror(errno));
  }
  if (!buffer_) buffer_ = new char[kBufferSize];
  pos_ = buffer_;
  end_ = buffer_ + kBufferSize;
}

void TextWriter::Flush(std::string_view more) {
  if (fd_ < 0) throw FileError(name_, "write to a closed file");
  if (pos_ > buffer_) {
    std::size_t size = static_cast<std::size_t>(pos_ - buffer_);
    pos_ = buffer_;
    WriteAll(fd_, buffer_, size, name_);
  }
  if (more.size() >= kBufferSize) {
    WriteAll(fd_, more.data(), more.size(), name_);
  } else if (!more.empty()) {
    // an empty view may hold a null pointer, which memcpy must not be given
    std::memcpy(pos_, more.data(), more.size());
    pos_ += more.size();
  }
}

void TextWriter::WriteInt(long value) {
  char digits[24];
  auto result = std::to_chars(digits, digits + sizeof digits, value);
  Write(std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
}

void TextWriter::Close() {
  if (fd_ < 0) return;
  int fd = fd_;
  try {
    Flush({});
  } catch (...) {
    ::close(fd);
    fd_ = -1;
    throw;
  }
  fd_ = -1;
  if (::close(fd) != 0)
    throw FileError(name_, std::string("cannot write: ") + std::strerror(errno));
}

void TextWriter::CloseSynced() {
  if (fd_ < 0) return;
  Flush({});
  if (::fsync(fd_) != 0)
    throw FileError(name_, std::string("cannot write: ") + std::strerror(errno));
  Close();
}

}  // namespace ravlox
