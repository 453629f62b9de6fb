#include "app/population_sections.h"

#include <optional>

#include "brain/section_search.h"
#include "platform/files.h"

namespace ravlox {

namespace {

constexpr std::size_t kNone = std::string_view::npos;

std::optional<SectionOffsets> FindSections(std::string_view text, int last) {
  SectionOffsets offsets{};
  std::size_t line_start = 0;  // the search for header i starts on the line after header i-1
  for (int i = 1; i <= last; ++i) {
    const std::size_t found = text.find(SectionHeader(i), line_start);
    if (found == kNone) return std::nullopt;
    // before header 1 stands [Main], whose name may hold anything
    if (i > 1 && text.find(kSectionHeaderStart, line_start) != found) return std::nullopt;
    const std::size_t nl_before = text.rfind('\n', found);
    offsets[static_cast<std::size_t>(i)] = nl_before == kNone ? 0 : nl_before + 1;
    const std::size_t nl_after = text.find('\n', found);
    line_start = nl_after == kNone ? text.size() : nl_after + 1;
  }
  // the last section checked ends at the next header or at the end of the file
  const std::size_t next = text.find(kSectionHeaderStart, line_start);
  if (next != kNone && (last == kAnimats || next != text.find(SectionHeader(last + 1), line_start)))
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
