#include "genetics/genotype_match.h"

#include "brain/animat_record.h"
#include "brain/section_search.h"
#include "genetics/population_values.h"
#include "platform/files.h"
#include "platform/mapped_file.h"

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

bool GenotypeFilesMatchPopulation(const PopulationValuesRecord& population) {
  const MappedFile population_file(population.PopulationFile);
  const std::string_view text = population_file.Text();
  std::size_t pos = 0;
  for (int n = 1; n <= kAnimats; ++n) {
    const std::string_view section = NextPopulationSection(text, pos, n);
    const std::string path = GenotypeFile(population, n);
    if (!RegularFileExists(path)) return false;
    const MappedFile genotype(path);
    if (!GenotypeMatchesSection(genotype.Text(), section)) return false;
  }
  return true;
}

}  // namespace ravlox
