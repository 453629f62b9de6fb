#include "app/population_sections.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <vector>

#include "brain/section_search.h"
#include "platform/files.h"
#include "platform/parallel_for.h"

namespace ravlox {

namespace {

constexpr std::size_t kNone = std::string_view::npos;
// a shorter text is searched on the calling thread
constexpr std::size_t kParallelSearchBytes = std::size_t{8} << 20;
// a few workers read the text faster than one; each costs about 1 MB while the whole file
// is in memory, which is when the process's peak is
constexpr int kSearchWorkers = 4;
// a text with more header starts than this is searched as it is read, without a list
constexpr std::size_t kMostListedStarts = 4 * kAnimats;

bool HeaderAt(std::string_view text, std::size_t pos, const std::string& header) {
  return text.compare(pos, header.size(), header) == 0;
}

// Where the section headers start in a text (kSectionHeaderStart), as text.find finds them.
// In a long text they are listed ahead on worker threads, each searching a part of it.
class HeaderStarts {
 public:
  explicit HeaderStarts(std::string_view text) : text_(text) {
    if (text.size() < kParallelSearchBytes) return;
    try {
      listed_ = ListOnWorkers();
    } catch (const std::exception&) {
      // no thread to be had: the text is searched as it is read
    }
  }

  // The first at or after `pos`, kNone when there is none.
  std::size_t From(std::size_t pos) const {
    if (!listed_) return text_.find(kSectionHeaderStart, pos);
    const auto it = std::lower_bound(listed_->begin(), listed_->end(), pos);
    return it == listed_->end() ? kNone : *it;
  }

 private:
  // Every header start, or nothing when there are too many to list.
  std::optional<std::vector<std::size_t>> ListOnWorkers() const {
    const int parts = std::min(WorkerThreads(0), kSearchWorkers);
    const std::size_t part_size = text_.size() / static_cast<std::size_t>(parts) + 1;
    std::vector<std::vector<std::size_t>> found(static_cast<std::size_t>(parts));
    const ParallelForEnd end = ParallelFor(parts, parts, [&](NoWorkerState&, int part) {
      const std::size_t begin = static_cast<std::size_t>(part - 1) * part_size;
      const std::size_t stop = std::min(text_.size(), begin + part_size);
      std::vector<std::size_t>& starts = found[static_cast<std::size_t>(part - 1)];
      // a start before the part's end is the part's, even where the header runs past it
      for (std::size_t p = text_.find(kSectionHeaderStart, begin);
           p < stop && starts.size() <= kMostListedStarts;
           p = text_.find(kSectionHeaderStart, p + 1))
        starts.push_back(p);
    });
    if (end.failure) return std::nullopt;
    std::vector<std::size_t> all;
    for (const std::vector<std::size_t>& starts : found) {
      if (all.size() + starts.size() > kMostListedStarts) return std::nullopt;
      all.insert(all.end(), starts.begin(), starts.end());
    }
    return all;
  }

  std::string_view text_;
  std::optional<std::vector<std::size_t>> listed_;
};

std::optional<SectionOffsets> FindSections(std::string_view text, int last) {
  const HeaderStarts starts(text);
  SectionOffsets offsets{};
  std::size_t line_start = 0;  // the search for header i starts on the line after header i-1
  for (int i = 1; i <= last; ++i) {
    const std::string header = SectionHeader(i);
    std::size_t found = starts.From(line_start);
    // before header 1 stands [Main], whose name may hold anything; after it, the first
    // header start must be the next header
    if (i == 1) {
      while (found != kNone && !HeaderAt(text, found, header)) found = starts.From(found + 1);
    }
    if (found == kNone || !HeaderAt(text, found, header)) return std::nullopt;
    const std::size_t nl_before = text.rfind('\n', found);
    offsets[static_cast<std::size_t>(i)] = nl_before == kNone ? 0 : nl_before + 1;
    const std::size_t nl_after = text.find('\n', found);
    line_start = nl_after == kNone ? text.size() : nl_after + 1;
  }
  // the last section checked ends at the next header or at the end of the file
  const std::size_t next = starts.From(line_start);
  if (next != kNone && (last == kAnimats || !HeaderAt(text, next, SectionHeader(last + 1))))
    return std::nullopt;
  offsets[kAnimats + 1] = text.size();
  return offsets;
}

}  // namespace

SectionOffsets CheckSections(std::string_view text, const std::string& path, int last) {
  const std::optional<SectionOffsets> sections = FindSections(text, last);
  if (!sections) {
    throw FileError(path, "the sections " + SectionHeader(1) + " to " + SectionHeader(last) +
                              " are not all there in order");
  }
  return *sections;
}

}  // namespace ravlox
