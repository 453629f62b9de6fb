#pragma once
// INI files: a reader of section/key values and a writer that changes one key in place.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ravlox {

// A line of an INI file that is neither blank nor a ';' comment, as the reader sees it.
struct IniEntry {
  enum class Kind { kSection, kKey, kOther };
  Kind kind;
  int line;             // counted from 1
  std::string section;  // the section header's name, or the section the key stands in
  std::string key;      // kKey only
  std::string value;    // kKey only: as IniFile::Value gives it
};

// The lines of an INI file as read (CR LF, LF or CR; a leading UTF-8 byte-order mark
// skipped); keys and sections match ignoring case.
class IniFile {
 public:
  IniFile() = default;
  // Reads the file; a missing file reads as empty. Other read errors raise FileError.
  static IniFile Load(const std::string& path);
  static IniFile FromText(std::string_view text);
  // Keeps only the lines of `section`, reading no further than its end: for files, like a
  // population file, whose long rest is no INI text.
  static IniFile LoadSection(const std::string& path, std::string_view section);

  // The raw value (after the first '=', blanks at both ends removed, at most 2047
  // characters), or nothing when the key is missing.
  std::optional<std::string> Value(std::string_view section, std::string_view key) const;
  std::string ReadText(std::string_view section, std::string_view key,
                       std::string_view default_value) const;
  int ReadInt(std::string_view section, std::string_view key, int default_value) const;
  bool ReadBool(std::string_view section, std::string_view key, bool default_value) const;

  // Every section header, key and other line in file order, for readers that must refuse
  // what they do not know.
  std::vector<IniEntry> Entries() const;

  // Replaces the key's line where it stands, or adds it at the end of its section (a new
  // section goes at the end of the file). Other lines are left as they are.
  void Set(std::string_view section, std::string_view key, std::string_view value);
  // The file's text, every line ended in CR LF.
  std::string Text() const;

 private:
  std::vector<std::string> lines_;
};

// The value rules of the settings file, shared by the command-line overrides.
std::optional<int> ParseIniInt(std::string_view text);
std::string TrimBlanks(std::string_view text);

// Writes one key into the INI file at `path` (created if missing), keeping every other line.
void WriteIniValue(const std::string& path, std::string_view section, std::string_view key,
                   std::string_view value);

}  // namespace ravlox
