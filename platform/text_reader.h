#pragma once
// Buffered reading of the system's text files (CR LF or LF line ends), from memory or disk.

#include <cstddef>
#include <string>
#include <string_view>

namespace ravlox {

class TextWriter;

class TextReader {
 public:
  // The character that ReadChar gives at end of file; it matches no genotype alphabet.
  static constexpr char kEndOfFile = '\x1A';

  TextReader() = default;
  // Opens a file for reading; raises FileError when it cannot be opened.
  explicit TextReader(const std::string& path);
  // Reads text held in memory (the caller keeps it alive); `name` is used in messages.
  TextReader(std::string_view text, std::string name);
  ~TextReader();
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;
  TextReader(TextReader&& other) noexcept;
  TextReader& operator=(TextReader&& other) noexcept;

  void Open(const std::string& path);
  void Close();
  bool IsOpen() const { return fd_ >= 0 || memory_; }
  // For a reader of text in memory: how many characters it has consumed.
  std::size_t MemoryOffset() const { return static_cast<std::size_t>(pos_ - begin_); }
  const std::string& Name() const { return name_; }

  bool Eof();
  // One line without its line end; false at end of file with nothing read. A line longer
  // than 16 MiB raises FileError.
  bool ReadLine(std::string& line);
  // Skips the rest of the current line, its line end included.
  void SkipLine();
  // Reads lines until one contains `text`; false when the file ends first.
  bool SkipPastLineContaining(std::string_view text);
  // Copies whole lines to `out`, each ended with CR LF, until a line that contains `text`
  // (consumed, not copied) or the end of the file; true when such a line was found.
  bool CopyLinesUntilContaining(std::string_view text, TextWriter& out);
  // Copies every remaining line to `out`, each ended with CR LF.
  void CopyRemainingLines(TextWriter& out);
  // One raw character (line ends included); kEndOfFile at end of file.
  char ReadChar();
  // A decimal integer: blanks and line ends before it are skipped, it ends at a blank or
  // control character, and at end of file it reads as 0. Anything else raises FileError.
  int ReadInt();
  // ReadInt, ReadInt and SkipLine in one call: the two integers that start a connection
  // entry line, the rest of the line skipped. The common "F  V" line is parsed in place.
  void ReadIntPairLine(int& first, int& second);

 private:
  bool Fill();  // false at end of file

  [[noreturn]] void Fail(const std::string& problem) const;

  int fd_ = -1;
  bool memory_ = false;
  std::string name_;
  char* buffer_ = nullptr;
  const char* begin_ = nullptr;  // start of the text in memory
  const char* pos_ = nullptr;
  const char* end_ = nullptr;
  long line_ = 1;  // for messages
  std::string scratch_;
};

}  // namespace ravlox
