#include "genetics/genotype_match.h"

#include <array>
#include <atomic>
#include <exception>
#include <span>

#include "brain/animat_record.h"
#include "brain/section_search.h"
#include "genetics/population_values.h"
#include "platform/files.h"
#include "platform/mapped_file.h"
#include "platform/parallel_for.h"

namespace ravlox {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// The start of the line that holds the first `header` at or after `pos` (a line start),
// and the start of the line after it; both npos when there is none.
std::size_t FindHeaderLine(std::string_view text, std::size_t pos, const std::string& header,
                           std::size_t& after) {
  const std::size_t hit = text.find(header, pos);
  if (hit == std::string_view::npos) {
    after = std::string_view::npos;
    return hit;
  }
  const std::size_t nl_before = hit == pos ? std::string_view::npos : text.rfind('\n', hit - 1);
  const std::size_t line =
      nl_before == std::string_view::npos || nl_before < pos ? pos : nl_before + 1;
  const std::size_t nl_after = text.find('\n', hit);
  after = nl_after == std::string_view::npos ? text.size() : nl_after + 1;
  return line;
}

bool EndsWithLineEnd(std::string_view text) {
  return text.empty() || text.back() == '\n';
}

// The comparison line by line, for sections whose line ends are not CR LF.
bool MatchesLineByLine(std::string_view genotype, std::string_view section) {
  std::size_t g = 0;
  while (!section.empty()) {
    const std::size_t nl = section.find('\n');
    std::string_view line = section.substr(0, nl);
    section = nl == std::string_view::npos ? std::string_view() : section.substr(nl + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (genotype.compare(g, line.size(), line) != 0 ||
        genotype.compare(g + line.size(), kLineEnd.size(), kLineEnd) != 0) {
      // only the empty last line may be missing
      return line.empty() && section.empty() && g == genotype.size();
    }
    g += line.size() + kLineEnd.size();
  }
  return g == genotype.size();
}

// GenotypeMatchesSection for the file at `path`, mapped only where its bytes are not the
// section's, or those less the section's last empty line.
bool FileMatchesSection(const std::string& path, std::string_view section, std::span<char> buffer) {
  if (const auto size = FileIsPrefixOf(path, section, buffer)) {
    if (*size == section.size()) return true;
    if (section.size() == *size + kLineEnd.size() && section.ends_with(kLineEnd) &&
        EndsWithLineEnd(section.substr(0, *size)))
      return true;
  }
  const MappedFile genotype(path);
  return GenotypeMatchesSection(genotype.Text(), section);
}

}  // namespace

std::string_view NextPopulationSection(std::string_view text, std::size_t& pos, int n) {
  std::size_t after = 0;
  if (n == 1) {
    FindHeaderLine(text, pos, SectionHeader(1), after);
    pos = after == std::string_view::npos ? text.size() : after;
  }
  const std::size_t start = pos;
  const std::size_t end = FindHeaderLine(text, pos, SectionHeader(n + 1), after);
  if (end == std::string_view::npos) {
    pos = text.size();
    return text.substr(start);
  }
  pos = after;
  return text.substr(start, end - start);
}

bool GenotypeMatchesSection(std::string_view genotype, std::string_view section) {
  // the files this system writes compare whole
  if (genotype == section) return true;
  if (section.size() == genotype.size() + kLineEnd.size() && section.ends_with(kLineEnd) &&
      section.starts_with(genotype) && EndsWithLineEnd(genotype))
    return true;
  return MatchesLineByLine(genotype, section);
}

bool GenotypeFilesMatchPopulation(const PopulationValuesRecord& population, std::string_view text,
                                  int threads) {
  std::array<std::string_view, kAnimats + 1> sections;
  std::size_t pos = 0;
  for (int n = 1; n <= kAnimats; ++n)
    sections[static_cast<std::size_t>(n)] = NextPopulationSection(text, pos, n);
  // read a part at a time into a worker's buffer rather than mapped (mappings made on many
  // threads wait on each other); only a file that is not its section's bytes, or those and
  // the section's last empty line, is mapped and compared line by line
  struct Buffer {
    std::array<char, std::size_t{1} << 16> part;
  };
  std::array<bool, kAnimats + 1> differs{};
  std::array<std::exception_ptr, kAnimats + 1> errors{};
  std::atomic<int> first_bad{kAnimats + 1};
  const ParallelForEnd end =
      ParallelFor<Buffer>(kAnimats, WorkerThreads(threads), [&](Buffer& buffer, int n) {
        if (n > first_bad.load(std::memory_order_relaxed)) return;
        const auto index = static_cast<std::size_t>(n);
        try {
          const std::string path = GenotypeFile(population, n);
          differs[index] = !RegularFileExists(path);
          if (!differs[index]) {
            differs[index] = !FileMatchesSection(path, sections[index], buffer.part);
          }
        } catch (...) {
          errors[index] = std::current_exception();
        }
        if (differs[index] || errors[index]) {
          int bad = first_bad.load();
          while (n < bad && !first_bad.compare_exchange_weak(bad, n)) {
          }
        }
      });
  if (end.failure) std::rethrow_exception(end.failure);
  for (int n = 1; n <= kAnimats; ++n) {
    const auto index = static_cast<std::size_t>(n);
    if (errors[index]) std::rethrow_exception(errors[index]);
    if (differs[index]) return false;
  }
  return true;
}

}  // namespace ravlox
