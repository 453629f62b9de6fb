#pragma once
// A whole file mapped into memory for reading, without copying it.

#include <cstddef>
#include <string>
#include <string_view>

namespace ravlox {

class MappedFile {
 public:
  // kAtOnce reads the whole file in as it is mapped; kWhenTouched leaves each page to be read
  // when first touched, so that workers reading parts of a large file share the reading.
  enum class Pages { kAtOnce, kWhenTouched };
  // Raises FileError naming the file when it cannot be opened or mapped.
  explicit MappedFile(const std::string& path, Pages pages = Pages::kAtOnce);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  std::string_view Text() const { return {data_, size_}; }
  // Lets go of the memory of the whole pages within bytes offset..offset+size, which are
  // read again from the file's cache when next touched: for parts read once.
  void Release(std::size_t offset, std::size_t size) const;

 private:
  const char* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace ravlox
