/*
 * Turns the text of an experiment file into an ExperimentFile, or throws a FileError at the first
 * thing it cannot accept. Comments are stripped, the INI reader splits the rest into entries, and
 * one pass over them tracks the current section and sends each key to the [Experiment] reader, the
 * fixed settings or the varied lists. Errors tied to an entry go through one Refusal object, which
 * adds the line and key. Missing keys and the run limit are judged after the pass, when the whole
 * file is known.
 */
#include "experiment/experiment_file.h"

#include <cctype>
#include <charconv>
#include <optional>

#include "platform/files.h"
#include "settings/ini_file.h"
#include "settings/stored_settings.h"
#include "settings/world_options.h"

namespace ravlox {

namespace {

// The order matters: a key's position here is its index in given_line and selects the branch in
// ReadExperimentKey. Another key also needs the loop bounds and array sizes of 4 raised.
constexpr const char* kExperimentKeys[] = {"Name", "Generations", "Replicates", "Seed"};

class Refusal {
 public:
  explicit Refusal(const std::string& path) : path_(path) {}
  [[noreturn]] void At(int line, const std::string& key, const std::string& problem) const {
    std::string where = "line " + std::to_string(line);
    if (!key.empty()) where += ", key " + key;
    throw FileError(path_, where + ": " + problem);
  }

 private:
  // Held by reference, so the path passed in must outlive this object; ParseExperimentFile uses it
  // within one call.
  const std::string& path_;
};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// The index of the key in kExperimentKeys.
std::optional<int> ExperimentKey(std::string_view key) {
  for (int k = 0; k < 4; ++k) {
    if (SameIgnoringCase(key, kExperimentKeys[k])) return k;
  }
  return std::nullopt;
}

int PositiveInt(const IniEntry& e, const Refusal& refuse) {
  const auto value = ParseIniInt(e.value);
  if (!value || *value < 1)
    refuse.At(e.line, e.key, "\"" + e.value + "\" is not a positive integer");
  return *value;
}

std::uint64_t SeedValue(const IniEntry& e, const Refusal& refuse) {
  const std::string& t = e.value;
  std::int64_t value = -1;
  // from_chars takes no leading blank or plus sign and stops at the first character that is no
  // digit, so the ptr check refuses "12x", which would otherwise pass as 12. The signed 64-bit
  // type sets the upper limit; a larger number comes back as an error code.
  const auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  if (t.empty() || ec != std::errc() || ptr != t.data() + t.size() || value < 0)
    refuse.At(e.line, e.key, "\"" + t + "\" is not a whole number 0..9223372036854775807");
  return static_cast<std::uint64_t>(value);
}

// A value the key may take, or the refusal naming it and what is allowed.
void CheckValue(const IniEntry& e, const std::string& key, const std::string& value,
                const Refusal& refuse) {
  if (auto problem = SettingAssignmentProblem(key, value)) refuse.At(e.line, key, *problem);
}

// The text without a comment at its end: a ';' at the start of a line or after a blank
// begins one, so a value or a section header may carry its own.
std::string WithoutComments(std::string_view text) {
  // Line breaks are kept even after a comment, so line numbers in later messages still match the
  // file. "a;b ;c" becomes "a;b ": the first semicolon follows a letter and stays, the second
  // follows a blank and starts a comment.
  std::string kept;
  kept.reserve(text.size());
  bool comment = false;
  char before = '\n';
  for (const char c : text) {
    if (c == '\r' || c == '\n') {
      comment = false;
    } else if (c == ';' && (before == ' ' || before == '\t' || before == '\n' || before == '\r')) {
      comment = true;
    }
    if (!comment) kept += c;
    before = c;
  }
  return kept;
}

std::vector<std::string> ListItems(const IniEntry& e, const Refusal& refuse) {
  std::vector<std::string> items;
  if (e.value.empty()) refuse.At(e.line, e.key, "the list of values is empty");
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = e.value.find(',', start);
    // For "1, 2," the passes give "1", "2" and then an empty item after the last comma, which is
    // refused as item 3. When no comma is left, the item runs to the end of the value and is the
    // last.
    std::string item = TrimBlanks(std::string_view(e.value).substr(
        start, comma == std::string::npos ? std::string::npos : comma - start));
    if (item.empty())
      refuse.At(e.line, e.key,
                "item " + std::to_string(items.size() + 1) + " of the list is empty");
    items.push_back(std::move(item));
    if (comma == std::string::npos) return items;
    start = comma + 1;
  }
}

// One key=value line of [Experiment] into `file`, noting its line in `given_line`.
void ReadExperimentKey(const IniEntry& e, const Refusal& refuse, int (&given_line)[4],
                       ExperimentFile& file) {
  const auto found = ExperimentKey(e.key);
  if (!found) refuse.At(e.line, e.key, "unknown key in [Experiment]");
  const int k = *found;
  // 0 means not given so far; a second sighting is refused with the line of the first.
  if (given_line[k])
    refuse.At(e.line, e.key, "given twice (also on line " + std::to_string(given_line[k]) + ")");
  given_line[k] = e.line;
  if (k == 0) {
    if (e.value.empty()) refuse.At(e.line, e.key, "the name is empty");
    // it names the folder's runs in the job scripts and the displays
    for (const char c : e.value) {
      // The cast gives bytes from 0x80 up large values, so UTF-8 letters pass; as a negative
      // signed char they would look like control characters.
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
        refuse.At(e.line, e.key, "the name holds a control character");
    }
    file.name = e.value;
  } else if (k == 1) {
    file.generations = PositiveInt(e, refuse);
  } else if (k == 2) {
    file.replicates = PositiveInt(e, refuse);
  } else {
    file.seed = SeedValue(e, refuse);
  }
}

}  // namespace

long ExperimentFile::Conditions() const {
  long conditions = 1;
  for (const VariedSetting& v : varied) {
    conditions *= static_cast<long>(v.values.size());
    // Stopping early keeps the product from growing with the number of lists until it overflows.
    // Lists of 200 and 100 values give 200, then 20000, which is over 10000, so the answer is
    // 10001, meaning too many.
    if (conditions > kMaxExperimentRuns) return kMaxExperimentRuns + 1;
  }
  return conditions;
}

ExperimentFile ParseExperimentFile(std::string_view text, const std::string& path) {
  const Refusal refuse(path);
  ExperimentFile file;
  enum class Section { kNone, kExperiment, kSettings, kVary } section = Section::kNone;
  int given_line[4] = {0, 0, 0, 0};
  // line of every stored setting named so far, fixed or varied
  std::vector<std::pair<std::string, int>> named;
  for (const IniEntry& e : IniFile::FromText(WithoutComments(text)).Entries()) {
    if (e.kind == IniEntry::Kind::kOther) {
      refuse.At(e.line, "", "neither a [section], a key=value line nor a ; comment");
    }
    if (e.kind == IniEntry::Kind::kSection) {
      if (SameIgnoringCase(e.section, "Experiment")) {
        section = Section::kExperiment;
      } else if (SameIgnoringCase(e.section, "Settings")) {
        section = Section::kSettings;
      } else if (SameIgnoringCase(e.section, "Vary")) {
        section = Section::kVary;
      } else {
        refuse.At(e.line, "", "unknown section [" + e.section + "]");
      }
      continue;
    }
    if (section == Section::kNone) refuse.At(e.line, e.key, "key outside a section");
    if (section == Section::kExperiment) {
      ReadExperimentKey(e, refuse, given_line, file);
      continue;
    }
    const auto key = StoredSettingKey(e.key);
    if (!key) refuse.At(e.line, e.key, *SettingAssignmentProblem(e.key, ""));
    for (const auto& [other, line] : named) {
      // The spelling returned by StoredSettingKey is compared, and one list serves both sections,
      // so a setting named in [Settings] and again in [Vary] is caught.
      if (other == *key) {
        refuse.At(e.line, *key,
                  "already fixed or varied on line " + std::to_string(line) +
                      "; a setting is either fixed or varied, once");
      }
    }
    named.emplace_back(*key, e.line);
    if (section == Section::kSettings) {
      CheckValue(e, *key, e.value, refuse);
      file.fixed.emplace_back(*key, e.value);
    } else {
      std::vector<std::string> items = ListItems(e, refuse);
      for (const std::string& item : items) CheckValue(e, *key, item, refuse);
      file.varied.push_back({*key, std::move(items)});
    }
  }
  for (int k = 0; k < 4; ++k) {
    if (!given_line[k]) {
      throw FileError(path, std::string("[Experiment] has no key ") + kExperimentKeys[k]);
    }
  }
  if (file.Runs() > kMaxExperimentRuns) {
    throw FileError(path, std::to_string(file.Conditions()) + " conditions x " +
                              std::to_string(file.replicates) +
                              " replicates make more than 10000 runs");
  }
  return file;
}

ExperimentFile ReadExperimentFile(const std::string& path) {
  if (FolderExists(path)) throw FileError(path, "is a folder, not an experiment file");
  if (!FileExists(path)) throw FileError(path, "does not exist");
  return ParseExperimentFile(ReadWholeFile(path), path);
}

}  // namespace ravlox
