/*
 * Hands out lines, characters and integers from one window of unread bytes, pos_ up to end_, over
 * either a block read from a file or the caller's text in memory. When the window is used up, Fill
 * loads the next block; text in memory has no descriptor, so there the end of the window is the
 * end of input. Every read moves the same position, so the kinds of read can be mixed. Each
 * newline passed raises line_, which the error messages quote.
 */
#include "platform/text_reader.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/errno_text.h"
#include "platform/files.h"
#include "platform/text_writer.h"

namespace ravlox {

namespace {
constexpr std::size_t kBufferSize = 1 << 18;
constexpr std::size_t kMaxLineLength = 1 << 24;
// Blanks and control characters end a number.
inline bool IsSeparator(char c) {
  // Through a signed char, bytes from 0x80 up would be negative and count as blanks; the cast
  // prevents that.
  return static_cast<unsigned char>(c) <= ' ';
}
}  // namespace

TextReader::TextReader(const std::string& path) {
  Open(path);
}

TextReader::TextReader(std::string_view text, std::string name)
    : memory_(true),
      name_(std::move(name)),
      begin_(text.data()),
      pos_(text.data()),
      end_(text.data() + text.size()) {}

TextReader::~TextReader() {
  Close();
}

TextReader::TextReader(TextReader&& other) noexcept {
  *this = std::move(other);
}

TextReader& TextReader::operator=(TextReader&& other) noexcept {
  if (this != &other) {
    Close();
    // The other reader is left without descriptor or buffer, so its destructor releases nothing.
    // The pointers stay valid here because they point into the heap buffer or the caller's text,
    // not into the object.
    fd_ = std::exchange(other.fd_, -1);
    memory_ = std::exchange(other.memory_, false);
    name_ = std::move(other.name_);
    buffer_ = std::exchange(other.buffer_, nullptr);
    begin_ = std::exchange(other.begin_, nullptr);
    pos_ = std::exchange(other.pos_, nullptr);
    end_ = std::exchange(other.end_, nullptr);
    line_ = other.line_;
  }
  return *this;
}

void TextReader::Open(const std::string& path) {
  Close();
  name_ = path;
  line_ = 1;
  fd_ = OpenForReading(path);
  buffer_ = new char[kBufferSize];
  pos_ = end_ = buffer_;
}

void TextReader::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  memory_ = false;
  delete[] buffer_;
  buffer_ = nullptr;
  begin_ = pos_ = end_ = nullptr;
}

void TextReader::Fail(const std::string& problem) const {
  throw FileError(name_, problem + " (line " + std::to_string(line_) + ")");
}

bool TextReader::Fill() {
  // Unread bytes must be used up first, because a read overwrites the buffer from its start.
  if (pos_ < end_) return true;
  if (fd_ < 0) return false;
  for (;;) {
    ssize_t n = ::read(fd_, buffer_, kBufferSize);
    if (n < 0) {
      // A signal interrupted the read before it delivered data, so it is tried again.
      if (errno == EINTR) continue;
      Fail("cannot read: " + ErrnoText(errno));
    }
    pos_ = buffer_;
    end_ = buffer_ + n;
    return n > 0;
  }
}

bool TextReader::Eof() {
  return !Fill();
}

bool TextReader::ReadLine(std::string& line) {
  line.clear();
  if (!Fill()) return false;
  for (;;) {
    const char* nl =
        static_cast<const char*>(std::memchr(pos_, '\n', static_cast<std::size_t>(end_ - pos_)));
    if (nl) {
      line.append(pos_, nl);
      pos_ = nl + 1;
      ++line_;
      break;
    }
    line.append(pos_, end_);
    pos_ = end_;
    // no line of the system's files comes near this; a longer one is not such a file
    if (line.size() > kMaxLineLength) Fail("line longer than 16 MiB");
    // A last line without a newline still counts as a line.
    if (!Fill()) break;
  }
  // The CR goes only once the line is whole, since CR and LF may lie in different blocks: "ab\r"
  // is gathered first, then the newline at the start of the next block ends the line as "ab".
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

void TextReader::SkipLine() {
  while (Fill()) {
    const char* nl =
        static_cast<const char*>(std::memchr(pos_, '\n', static_cast<std::size_t>(end_ - pos_)));
    if (nl) {
      pos_ = nl + 1;
      ++line_;
      return;
    }
    pos_ = end_;
  }
}

bool TextReader::SkipPastLineContaining(std::string_view text) {
  while (ReadLine(scratch_)) {
    if (scratch_.find(text) != std::string::npos) return true;
  }
  return false;
}

bool TextReader::CopyLinesUntilContaining(std::string_view text, TextWriter& out) {
  while (ReadLine(scratch_)) {
    if (scratch_.find(text) != std::string::npos) return true;
    out.WriteLine(scratch_);
  }
  return false;
}

char TextReader::ReadChar() {
  if (!Fill()) return kEndOfFile;
  char c = *pos_++;
  if (c == '\n') ++line_;
  return c;
}

int TextReader::ReadInt() {
  for (;;) {
    if (!Fill()) return 0;
    while (pos_ < end_ && IsSeparator(*pos_)) {
      if (*pos_ == '\n') ++line_;
      ++pos_;
    }
    if (pos_ < end_) break;
  }
  // the common case: a short number that ends inside the buffer, parsed in place
  {
    // pos_ stays put until the number is accepted, so the slower path below can start again from
    // the whole token.
    const char* p = pos_;
    const bool negative = *p == '-';
    if (negative) ++p;
    const char* digits = p;
    std::int64_t v = 0;
    // Ten digits fit easily in 64 bits, and the range check follows: 2147483648 fails it and goes
    // on to the slower path, which raises the error.
    while (p < end_ && p - digits < 10 && static_cast<unsigned>(*p - '0') < 10u) {
      v = v * 10 + (*p - '0');
      ++p;
    }
    // Digits that reach the end of the window may continue in the next block, as in "12" followed
    // by "34", so a separator must be seen.
    if (p > digits && p < end_ && IsSeparator(*p)) {
      if (negative) v = -v;
      if (v >= INT32_MIN && v <= INT32_MAX) {
        pos_ = p;
        return static_cast<int>(v);
      }
    }
  }
  // the token may straddle two buffer fills, so it is gathered first
  char token[24];
  // Counts the whole token even when the array is full, so that one too long is noticed.
  std::size_t length = 0;
  for (;;) {
    while (pos_ < end_ && !IsSeparator(*pos_)) {
      if (length < sizeof token) token[length] = *pos_;
      ++length;
      ++pos_;
    }
    if (pos_ < end_ || !Fill()) break;
  }
  std::size_t kept = length < sizeof token ? length : sizeof token;
  int value = 0;
  auto result = std::from_chars(token, token + kept, value);
  if (length > sizeof token || result.ec != std::errc() || result.ptr != token + kept) {
    Fail("\"" + std::string(token, kept) + (length > kept ? "..." : "") +
         "\" is not a decimal integer");
  }
  return value;
}

namespace {
// A short decimal integer at p that ends at a separator before `end`; p moves past it.
inline bool ParseShortInt(const char*& p, const char* end, int& value) {
  const bool negative = p < end && *p == '-';
  const char* digits = negative ? p + 1 : p;
  const char* q = digits;
  int v = 0;
  // Nine digits cannot overflow an int; a longer number meets another digit here instead of a
  // separator and is left to ReadInt.
  while (q < end && q - digits < 9 && static_cast<unsigned>(*q - '0') < 10u)
    v = v * 10 + (*q++ - '0');
  if (q == digits || q >= end || !IsSeparator(*q)) return false;
  value = negative ? -v : v;
  p = q;
  return true;
}
}  // namespace

void TextReader::ReadIntPairLine(int& first, int& second) {
  // Nothing is consumed until both numbers and the newline are found in the window; otherwise the
  // calls at the end read the line from its start.
  const char* p = pos_;
  int a = 0, b = 0;
  if (ParseShortInt(p, end_, a)) {
    while (p < end_ && (*p == ' ' || *p == '\t')) ++p;
    if (ParseShortInt(p, end_, b)) {
      const char* nl =
          p + 1 < end_ && p[0] == '\r' && p[1] == '\n'
              ? p + 1
              : static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end_ - p)));
      if (nl) {
        pos_ = nl + 1;
        ++line_;
        first = a;
        second = b;
        return;
      }
    }
  }
  // a line that starts otherwise, or that the buffer cuts
  first = ReadInt();
  second = ReadInt();
  SkipLine();
}

void TextReader::CopyRemainingLines(TextWriter& out) {
  while (ReadLine(scratch_)) out.WriteLine(scratch_);
}

}  // namespace ravlox
