/*
 * Collects text in a buffer and passes it to a file, which in replace mode is a temporary one
 * beside the target. Flush empties the buffer before it takes new text, so bytes reach the file in
 * the order written. Only a Close that succeeds renames the temporary file over the target; the
 * destructor deletes it instead.
 */
#include "platform/text_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

#include "platform/errno_text.h"
#include "platform/files.h"

namespace ravlox {

namespace {
// Must stay above kDirectWrite: Flush copies any shorter text into the emptied buffer without
// checking for room.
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
    if (!target_.empty()) ::unlink(name_.c_str());
  }
  delete[] buffer_;
}

void TextWriter::Open(const std::string& path, Mode mode) {
  if (fd_ >= 0) Close();
  name_ = mode == Mode::kReplace ? path + ".new" : path;
  target_ = mode == Mode::kReplace ? path : std::string();
  if (mode == Mode::kNewFile && ::unlink(path.c_str()) != 0 && errno != ENOENT)
    throw FileError(path, "cannot delete: " + ErrnoText(errno));
  const bool append = mode == Mode::kAppend || mode == Mode::kAppendExisting;
  fd_ = OpenForWriting(name_, mode == Mode::kAppendExisting ? O_APPEND
                              : append                      ? O_APPEND | O_CREAT
                                                            : O_TRUNC | O_CREAT);
  if (fd_ < 0) {
    throw FileError(name_, std::string(append ? "cannot open for appending: " : "cannot create: ") +
                               WriteOpenProblem(errno));
  }
  if (!buffer_) buffer_ = new char[kBufferSize];
  pos_ = buffer_;
  end_ = buffer_ + kBufferSize;
}

void TextWriter::Flush(std::string_view more) {
  if (fd_ < 0) throw FileError(name_, "write to a closed file");
  if (pos_ > buffer_) {
    std::size_t size = static_cast<std::size_t>(pos_ - buffer_);
    // Reset before writing, so that after a failed write the destructor's Flush does not send the
    // same bytes again.
    pos_ = buffer_;
    WriteAll(fd_, buffer_, size, name_);
  }
  if (more.size() >= kDirectWrite) {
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
    if (!target_.empty()) ::unlink(name_.c_str());
    throw;
  }
  // Cleared first, so that the destructor does not close the descriptor again when this close
  // fails.
  fd_ = -1;
  if (::close(fd) != 0) {
    // Saved because unlink may change errno.
    const int error = errno;
    if (!target_.empty()) ::unlink(name_.c_str());
    throw FileError(name_, "cannot write: " + ErrnoText(error));
  }
  if (!target_.empty()) RenameFile(name_, target_);
}

void TextWriter::CloseSynced() {
  if (fd_ < 0) return;
  // Buffered bytes must reach the file before it is synced. In replace mode the new content is
  // thus on disk before Close renames it.
  Flush({});
  if (FlushToDisk(fd_) != 0) throw FileError(name_, "cannot write: " + ErrnoText(errno));
  Close();
}

}  // namespace ravlox
