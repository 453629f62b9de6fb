#pragma once
// A text built in memory with the writer's operations, for genotypes made before they are
// filed; lines end in CR LF.

#include <charconv>
#include <string>
#include <string_view>

namespace ravlox {

class TextBuffer {
 public:
  void Clear() { text_.clear(); }
  void Write(std::string_view text) { text_.append(text); }
  void Put(char c) { text_.push_back(c); }
  void WriteInt(long value) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    text_.append(digits, static_cast<std::size_t>(result.ptr - digits));
  }
  void EndLine() { text_.append("\r\n", 2); }
  void WriteLine(std::string_view text) {
    Write(text);
    EndLine();
  }
  const std::string& Text() const { return text_; }
  std::string& Text() { return text_; }

 private:
  std::string text_;
};

}  // namespace ravlox
