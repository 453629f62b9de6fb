/*
 * Keeps a tab-separated record of each child's parents and their scores, one row per child of each
 * bred generation. AppendLineageRows adds a generation, RepairLineageFile cuts back rows that are
 * torn or newer than a given generation, and ReadLineageFile turns the file into checked rows.
 * Appending does not look for rows already present, so breeding a generation again without a
 * repair first would record it twice. Writer and parser share a layout of nine fields, in which a
 * copied child leaves the second parent's three empty.
 */
#include "genetics/lineage_file.h"

#include <charconv>
#include <filesystem>
#include <optional>
#include <system_error>

#include "genetics/population_values.h"
#include "platform/files.h"
#include "platform/mapped_file.h"
#include "platform/text_writer.h"

namespace ravlox {

namespace {

// The leading generation number of a row, or nothing for the header or garbage.
std::optional<long long> RowGeneration(std::string_view line) {
  long long g = 0;
  const auto [ptr, ec] = std::from_chars(line.data(), line.data() + line.size(), g);
  // The number must be followed by a tab, so a row broken off within its first field doesn't pass
  // as a generation.
  if (ec != std::errc() || ptr == line.data() || ptr == line.data() + line.size() || *ptr != '\t')
    return std::nullopt;
  return g;
}

// The fields of a line without its CR.
std::vector<std::string_view> Fields(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  std::vector<std::string_view> fields;
  for (;;) {
    const std::size_t tab = line.find('\t');
    fields.push_back(line.substr(0, tab));
    // The rest after the last tab counts as a field even when empty, so a copy row ending in two
    // tabs still yields nine fields.
    if (tab == std::string_view::npos) return fields;
    line.remove_prefix(tab + 1);
  }
}

template <typename Int>
bool ReadNumber(std::string_view text, Int& value) {
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text has to be used up: "12x" fails although value is already 12 by then, so value
  // counts only when the result is true.
  return !text.empty() && ec == std::errc() && ptr == text.data() + text.size();
}

}  // namespace

std::string LineageFile(const PopulationValuesRecord& population) {
  return population.PopulationFolder + population.PopulationName + ".lineage.tsv";
}

const char* LineageScheme(const ChildPlan& plan) {
  switch (plan.kind) {
    case ChildPlan::Kind::kCopy:
      return "copy";
    case ChildPlan::Kind::kMutatedCopy:
      return "copy+mutation";
    case ChildPlan::Kind::kCross:
      break;
  }
  // Crossed children in slots 1 and 2 are plain crosses; those in higher slots are also mutated.
  return plan.slot > 2 ? "cross+mutation" : "cross";
}

void AppendLineageRows(const std::string& path, int child_generation,
                       const std::array<ChildPlan, kAnimats + 1>& plans,
                       const AnimatRecordTable& animats) {
  std::error_code error;
  // A missing file reports an error instead of size 0, and both cases need the header. The size
  // call comes first because it sets the error tested after it.
  const bool needs_header = std::filesystem::file_size(path, error) == 0 || error;
  TextWriter out(path, TextWriter::Mode::kAppend);
  if (needs_header) out.WriteLine(kLineageHeader);
  for (int c = 1; c <= kAnimats; ++c) {
    const ChildPlan& plan = plans[static_cast<std::size_t>(c)];
    const bool crossed = plan.kind == ChildPlan::Kind::kCross;
    out.WriteInt(child_generation);
    out.Put('\t');
    out.WriteInt(c);
    out.Put('\t');
    out.Write(LineageScheme(plan));
    out.Put('\t');
    out.WriteInt(plan.parent1);
    out.Put('\t');
    if (crossed) out.WriteInt(plan.parent2);
    out.Put('\t');
    // Scores are read from the table at this moment, so it must still hold the parents' results
    // when the rows are appended.
    out.WriteInt(animats[plan.parent1].FoodEaten);
    out.Put('\t');
    out.WriteInt(animats[plan.parent1].Bumps);
    out.Put('\t');
    if (crossed) out.WriteInt(animats[plan.parent2].FoodEaten);
    out.Put('\t');
    if (crossed) out.WriteInt(animats[plan.parent2].Bumps);
    out.EndLine();
  }
  out.CloseSynced();
}

// Works backwards from the end of the file and stops at the first line that is the header,
// unreadable, or of a generation to keep. With generation 5, the rows of 6 at the end go and the
// last row of 5 stops the scan.
void RepairLineageFile(const std::string& path, int generation) {
  if (!FileExists(path)) return;
  std::size_t keep;
  std::string kept;
  {
    const MappedFile file(path);
    const std::string_view text = file.Text();
    keep = text.size();
    // A last line without its line end was not written completely, so it is dropped whatever its
    // generation.
    if (keep > 0 && text[keep - 1] != '\n') {
      const std::size_t nl = text.rfind('\n');
      keep = nl == std::string_view::npos ? 0 : nl + 1;
    }
    // the rows of later generations are at the end: at most one breeding's worth
    while (keep > 0) {
      // The search starts before the newline at keep - 1, which ends the line being examined;
      // otherwise it would find that one and not the line's start.
      const std::size_t nl = keep >= 2 ? text.rfind('\n', keep - 2) : std::string_view::npos;
      const std::size_t start = nl == std::string_view::npos ? 0 : nl + 1;
      const auto g = RowGeneration(text.substr(start, keep - start));
      if (!g || *g <= generation) break;
      keep = start;
    }
    if (keep == text.size()) return;
    // Copied out because the view ends with the mapping, which is released before the file is
    // replaced.
    kept.assign(text.substr(0, keep));
  }
  WriteFileAtomically(path, kept);
}

std::vector<LineageRow> ReadLineageFile(const std::string& path, int newest_generation) {
  std::vector<LineageRow> rows;
  const MappedFile file(path);
  std::string_view text = file.Text();
  int number = 0;
  while (!text.empty()) {
    ++number;
    const std::size_t nl = text.find('\n');
    const std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    const std::vector<std::string_view> f = Fields(line);
    // The header is accepted on the first line only; anywhere else it fails as a row, as does an
    // empty line.
    if (number == 1 && !f.empty() && f[0] == "generation") continue;
    std::optional<LineageRow> row = ParseLineageRow(line);
    if (!row) throw FileError(path, "line " + std::to_string(number) + " is not a lineage row");
    // Generation 0 has no parents, so rows start at 1, and with a newest generation of 0 every row
    // is refused.
    if (row->generation < 1 || row->generation > newest_generation) {
      throw FileError(path, "line " + std::to_string(number) + " has generation " +
                                std::to_string(row->generation) + ", not one of 1.." +
                                std::to_string(newest_generation) +
                                " that the population file's PopulationGeneration allows");
    }
    rows.push_back(std::move(*row));
  }
  return rows;
}

std::optional<LineageRow> ParseLineageRow(std::string_view line) {
  const std::vector<std::string_view> f = Fields(line);
  LineageRow row;
  // An empty second parent marks a copy, and then its scores must be empty too. The scheme text is
  // stored as found and not compared with this.
  const bool copy = f.size() == 9 && f[4].empty();
  const bool good = f.size() == 9 && ReadNumber(f[0], row.generation) &&
                    ReadNumber(f[1], row.child) && ReadNumber(f[3], row.parent1) &&
                    ReadNumber(f[5], row.parent1_food) && ReadNumber(f[6], row.parent1_bumps) &&
                    (copy ? f[7].empty() && f[8].empty()
                          : ReadNumber(f[4], row.parent2) && ReadNumber(f[7], row.parent2_food) &&
                                ReadNumber(f[8], row.parent2_bumps)) &&
                    row.child >= 1 && row.child <= kAnimats && row.parent1 >= 1 &&
                    row.parent1 <= kAnimats &&
                    (copy || (row.parent2 >= 1 && row.parent2 <= kAnimats));
  if (!good) return std::nullopt;
  row.scheme = std::string(f[2]);
  return row;
}

}  // namespace ravlox
