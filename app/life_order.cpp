#include "app/life_order.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <numeric>
#include <optional>
#include <string_view>

#include "genetics/lineage_file.h"
#include "platform/errno_text.h"
#include "platform/files.h"

namespace ravlox {

namespace {

// The last `size` bytes of the open file `fd` of `length` bytes (all of it when shorter).
std::string Tail(int fd, std::uint64_t length, std::uint64_t size, const std::string& path) {
  const std::uint64_t from = length > size ? length - size : 0;
  std::string text(static_cast<std::size_t>(length - from), '\0');
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n =
        ::pread(fd, text.data() + done, text.size() - done, static_cast<off_t>(from + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw FileError(path, "cannot read: " + ErrnoText(errno));
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  text.resize(done);
  return text;
}

// Reads the rows of `generation` from the end of `text` into `expected`; false when the text
// may begin within them, so that more of the file is to be read.
bool ReadLastRows(std::string_view text, bool whole, int generation,
                  std::array<long long, kAnimats + 1>& expected) {
  std::size_t end = text.size();
  while (end > 0) {
    const std::size_t nl = end >= 2 ? text.rfind('\n', end - 2) : std::string_view::npos;
    if (nl == std::string_view::npos && !whole) return false;
    const std::size_t start = nl == std::string_view::npos ? 0 : nl + 1;
    std::string_view line = text.substr(start, end - start);
    end = start;
    if (line.ends_with('\n')) line.remove_suffix(1);
    const std::optional<LineageRow> row = ParseLineageRow(line);
    if (!row || row->generation > generation) continue;
    if (row->generation < generation) return true;
    expected[static_cast<std::size_t>(row->child)] = row->parent1_food;
  }
  return true;
}

}  // namespace

LifeOrder ExpectedLongestFirst(const std::string& lineage_file, int generation) {
  LifeOrder order;
  std::iota(order.begin(), order.end(), 1);
  if (!RegularFileExists(lineage_file)) return order;
  std::array<long long, kAnimats + 1> expected{};
  {
    const int fd = OpenForReading(lineage_file);
    struct stat st;
    const bool sized = ::fstat(fd, &st) == 0;
    const auto length = sized ? static_cast<std::uint64_t>(st.st_size) : 0;
    // the rows of a generation are the last ones, some tens of kilobytes: only they are read
    try {
      for (std::uint64_t size = 64 << 10;; size *= 4) {
        expected.fill(0);
        const std::string text = Tail(fd, length, size, lineage_file);
        if (ReadLastRows(text, size >= length, generation, expected)) break;
      }
    } catch (...) {
      ::close(fd);
      throw;
    }
    ::close(fd);
  }
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return expected[static_cast<std::size_t>(a)] > expected[static_cast<std::size_t>(b)];
  });
  return order;
}

}  // namespace ravlox
