#pragma once
// A whole file mapped into memory for reading, without copying it.

#include <cstddef>
#include <string>
#include <string_view>

namespace ravlox {

class MappedFile {
 public:
  // Raises FileError naming the file when it cannot be opened or mapped.
  explicit MappedFile(const std::string& path);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  std::string_view Text() const { return {data_, size_}; }

 private:
  const char* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace ravlox
