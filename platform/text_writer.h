#pragma once
// Buffered writing of the system's text files; every line ends in CR LF.

#include <cstring>
#include <string>
#include <string_view>

namespace ravlox {

class TextWriter {
 public:
  // kReplace writes beside the file and renames the result over it at Close(), so that a
  // kill or an error never leaves the file half-written. kNewFile: a new file in place of
  // any old one, whose other names (links) keep the old content; kTruncate empties the old
  // file itself. kAppend creates a missing file; kAppendExisting fails on one.
  enum class Mode { kTruncate, kAppend, kAppendExisting, kReplace, kNewFile };

  TextWriter() = default;
  // Creates (or empties) the file, or opens it for appending; raises FileError on failure.
  explicit TextWriter(const std::string& path, Mode mode = Mode::kTruncate);
  // Closes without reporting errors; call Close() to have them raised. An unfinished
  // kReplace file is removed and the file keeps its old content.
  ~TextWriter();
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  void Open(const std::string& path, Mode mode = Mode::kTruncate);
  // Writes what is buffered and closes the file (for kReplace, renames it into place);
  // raises FileError when that fails.
  void Close();
  // Close() after flushing the file to disk, for files that must survive a crash.
  void CloseSynced();
  bool IsOpen() const { return fd_ >= 0; }
  const std::string& Name() const { return name_; }

  void Write(std::string_view text) {
    if (static_cast<std::size_t>(end_ - pos_) < text.size() || text.size() >= kDirectWrite) {
      Flush(text);
    } else if (!text.empty()) {
      // an empty view may hold a null pointer, which memcpy must not be given
      std::memcpy(pos_, text.data(), text.size());
      pos_ += text.size();
    }
  }
  void Put(char c) {
    if (pos_ == end_) Flush({});
    *pos_++ = c;
  }
  void WriteInt(long value);
  void EndLine() { Write("\r\n"); }
  void WriteLine(std::string_view text) {
    Write(text);
    EndLine();
  }

 private:
  // a text this long goes to the file as it is, not through the buffer
  static constexpr std::size_t kDirectWrite = 1 << 16;
  void Flush(std::string_view more);

  int fd_ = -1;
  std::string name_;    // the file written
  std::string target_;  // for kReplace, the file it is renamed to

  char* buffer_ = nullptr;
  char* pos_ = nullptr;
  char* end_ = nullptr;
};

}  // namespace ravlox
