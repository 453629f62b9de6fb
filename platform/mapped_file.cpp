/*
 * Maps a regular file read-only, so that its bytes are read in place through a view that is valid
 * only while the object lives. The descriptor is closed once the constructor is through with it,
 * because a mapping outlives it; the destructor unmaps.
 */
#include "platform/mapped_file.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "platform/errno_text.h"
#include "platform/files.h"

namespace ravlox {

MappedFile::MappedFile(const std::string& path, Pages pages) {
  const int fd = OpenForReading(path);
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    const int error = errno;
    ::close(fd);
    throw FileError(path, "cannot read: " + ErrnoText(error));
  }
  size_ = static_cast<std::size_t>(st.st_size);
  // mmap refuses a length of zero, so an empty file keeps a null data_ and gives an empty text.
  if (size_ > 0) {
    const int populate = pages == Pages::kAtOnce ? MAP_POPULATE : 0;
    void* data = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE | populate, fd, 0);
    const int error = errno;
    ::close(fd);
    if (data == MAP_FAILED) throw FileError(path, "cannot read: " + ErrnoText(error));
    data_ = static_cast<const char*>(data);
  } else {
    ::close(fd);
  }
}

void MappedFile::Release(std::size_t offset, std::size_t size) const {
  if (!data_ || offset >= size_) return;
  // the mapping starts on a page, so the pages' bounds are offsets from its start
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  const std::size_t end = offset + std::min(size, size_ - offset);
  // Rounded inward, so that pages shared with bytes outside the range stay: with 4096-byte pages,
  // offset 100 and size 10000 give end 10100, first 4096 and last 8192, one page.
  const std::size_t first = (offset + page - 1) / page * page;
  const std::size_t last = end / page * page;
  // only a hint: the mapping stays valid whatever it does
  if (first < last) ::madvise(const_cast<char*>(data_) + first, last - first, MADV_DONTNEED);
}

MappedFile::~MappedFile() {
  if (data_) ::munmap(const_cast<char*>(data_), size_);
}

}  // namespace ravlox
