/*
 * Reads and edits INI text as a list of raw lines without their endings. FromText, Load and
 * LoadSection fill the list; Value, Entries and Set walk it from the top and parse it afresh with
 * SectionName and KeyOf, so there is no index to keep in step. ReadText, ReadInt and ReadBool
 * build on Value. WriteIniValue runs Load, Set and Text in turn, which keeps comments and unknown
 * keys but turns every line ending into CR LF.
 */
#include "settings/ini_file.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>

#include "platform/files.h"
#include "platform/text_reader.h"

namespace ravlox {

namespace {

// Value and Entries cut longer values to this length when reading; Set stores what it is given.
constexpr std::size_t kMaxValueLength = 2047;

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // The casts matter: std::tolower is undefined for a negative char, which a non-ASCII
           // byte can be.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// "[name]" with blanks around it allowed; gives the name.
std::optional<std::string> SectionName(const std::string& line) {
  // "[ World ]" gives "World" and "[]" an empty name; "[World] x" is no header, as the last
  // character must be the bracket.
  std::string t = TrimBlanks(line);
  if (t.size() < 2 || t.front() != '[' || t.back() != ']') return std::nullopt;
  return TrimBlanks(std::string_view(t).substr(1, t.size() - 2));
}

// The key of a "key=value" line, or nothing.
std::optional<std::string> KeyOf(const std::string& line) {
  std::size_t eq = line.find('=');
  if (eq == std::string::npos) return std::nullopt;
  std::string key = TrimBlanks(std::string_view(line).substr(0, eq));
  // This refuses "=5", "; a=1" and "[a=1", so a commented-out key is never found or replaced.
  if (key.empty() || key[0] == ';' || key[0] == '[') return std::nullopt;
  return key;
}

// "[name]", built by appending: a prepend to a temporary string draws a false -Wrestrict
// from GCC 12 at -O3 (its bug 105329).
std::string SectionHeaderLine(std::string_view name) {
  std::string line;
  line.reserve(name.size() + 2);
  line.append(1, '[').append(name).append(1, ']');
  return line;
}

}  // namespace

std::string TrimBlanks(std::string_view text) {
  std::size_t first = 0, last = text.size();
  while (first < last && IsBlank(text[first])) ++first;
  while (last > first && IsBlank(text[last - 1])) --last;
  return std::string(text.substr(first, last - first));
}

std::optional<int> ParseIniInt(std::string_view text) {
  std::string t = TrimBlanks(text);
  if (t.empty()) return std::nullopt;
  // "0x" without digits is too short for this branch and fails as a decimal below.
  if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
    // hexadecimal up to 32 bits, read as the signed 32-bit number of those bits
    std::uint32_t value = 0;
    auto [ptr, ec] = std::from_chars(t.data() + 2, t.data() + t.size(), value, 16);
    if (ec != std::errc() || ptr != t.data() + t.size()) return std::nullopt;
    // "0xFFFFFFFF" gives -1, while "0x1FFFFFFFF" does not fit 32 bits and gives nothing.
    return static_cast<int>(value);
  }
  const char* first = t.data();
  // std::from_chars takes a minus sign but no plus, so the plus is stepped over. A lone "+" stays
  // and fails.
  if (*first == '+' && t.size() > 1) ++first;
  int value = 0;
  auto [ptr, ec] = std::from_chars(first, t.data() + t.size(), value);
  // The number must fill the whole text: "12 px" gives nothing, as does a number too large for
  // int.
  if (ec != std::errc() || ptr != t.data() + t.size()) return std::nullopt;
  return value;
}

IniFile IniFile::FromText(std::string_view text) {
  IniFile ini;
  // an editor's UTF-8 byte-order mark would hide the first section header
  std::size_t pos = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
  while (pos < text.size()) {
    std::size_t end = text.find_first_of("\r\n", pos);
    // A last line without an ending stops at the text's size, a position that compare below still
    // accepts.
    if (end == std::string_view::npos) end = text.size();
    ini.lines_.emplace_back(text.substr(pos, end - pos));
    // CR, LF and CR LF all end a line
    pos = text.compare(end, 2, "\r\n") == 0 ? end + 2 : end + 1;
  }
  return ini;
}

IniFile IniFile::Load(const std::string& path) {
  if (!FileExists(path)) {
    // A folder must not pass for a missing file, which reads as empty.
    if (FolderExists(path)) throw FileError(path, "cannot open for reading: it is a folder");
    return IniFile();
  }
  return FromText(ReadWholeFile(path));
}

IniFile IniFile::LoadSection(const std::string& path, std::string_view section) {
  IniFile ini;
  TextReader reader(path);
  std::string line;
  bool in_section = false;
  while (reader.ReadLine(line)) {
    if (auto name = SectionName(line)) {
      // The next header ends the reading, whatever its name. The wanted header is itself stored
      // below, since Value needs it to find the section.
      if (in_section) break;
      in_section = EqualsIgnoringCase(*name, section);
    }
    // only the section is kept, so a long file without it costs no memory
    if (in_section) ini.lines_.push_back(line);
  }
  return ini;
}

// The first match wins, and a section whose header occurs twice is searched in both places.
std::optional<std::string> IniFile::Value(std::string_view section, std::string_view key) const {
  bool in_section = false;
  for (const std::string& line : lines_) {
    if (auto name = SectionName(line)) {
      in_section = EqualsIgnoringCase(*name, section);
      continue;
    }
    if (!in_section) continue;
    auto k = KeyOf(line);
    if (k && EqualsIgnoringCase(*k, key)) {
      // KeyOf gave a key, so the line has an '='; "a=b=c" gives the value "b=c".
      std::string value = TrimBlanks(std::string_view(line).substr(line.find('=') + 1));
      if (value.size() > kMaxValueLength) value.resize(kMaxValueLength);
      return value;
    }
  }
  return std::nullopt;
}

std::vector<IniEntry> IniFile::Entries() const {
  std::vector<IniEntry> entries;
  std::string section;
  int number = 0;
  for (const std::string& line : lines_) {
    // Blank and comment lines count too, so the numbers agree with the file.
    ++number;
    const std::string trimmed = TrimBlanks(line);
    if (trimmed.empty() || trimmed[0] == ';') continue;
    if (auto name = SectionName(line)) {
      section = *name;
      entries.push_back({IniEntry::Kind::kSection, number, section, "", ""});
    } else if (auto key = KeyOf(line)) {
      std::string value = TrimBlanks(std::string_view(line).substr(line.find('=') + 1));
      if (value.size() > kMaxValueLength) value.resize(kMaxValueLength);
      entries.push_back({IniEntry::Kind::kKey, number, section, *key, value});
    } else {
      entries.push_back({IniEntry::Kind::kOther, number, section, "", ""});
    }
  }
  return entries;
}

// A key with nothing after its '=' gives empty text, not the default.
std::string IniFile::ReadText(std::string_view section, std::string_view key,
                              std::string_view default_value) const {
  auto v = Value(section, key);
  return v ? *v : std::string(default_value);
}

int IniFile::ReadInt(std::string_view section, std::string_view key, int default_value) const {
  auto v = Value(section, key);
  if (!v) return default_value;
  return ParseIniInt(*v).value_or(default_value);
}

// Any number but 0 is true. A word such as "true" is no number and gives the default.
bool IniFile::ReadBool(std::string_view section, std::string_view key, bool default_value) const {
  return ReadInt(section, key, default_value ? 1 : 0) != 0;
}

void IniFile::Set(std::string_view section, std::string_view key, std::string_view value) {
  std::string new_line = std::string(key) + "=" + std::string(value);
  bool in_section = false;
  std::optional<std::size_t> section_end;  // index after the section's last non-empty line
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (auto name = SectionName(lines_[i])) {
      if (in_section) break;
      in_section = EqualsIgnoringCase(*name, section);
      if (in_section) section_end = i + 1;
      continue;
    }
    if (!in_section) continue;
    auto k = KeyOf(lines_[i]);
    if (k && EqualsIgnoringCase(*k, key)) {
      // The whole line is replaced, so the key takes the caller's spelling.
      lines_[i] = new_line;
      return;
    }
    if (!TrimBlanks(lines_[i]).empty()) section_end = i + 1;
  }
  if (section_end) {
    // With "[A]", "x=1", "", "[B]", a new key of A goes in at index 2, before the blank line,
    // which still parts the sections.
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(*section_end), new_line);
    return;
  }
  while (!lines_.empty() && lines_.back().empty()) lines_.pop_back();
  lines_.push_back(SectionHeaderLine(section));
  lines_.push_back(new_line);
}

std::string IniFile::Text() const {
  std::string text;
  for (const std::string& line : lines_) {
    text += line;
    text += "\r\n";
  }
  return text;
}

void WriteIniValue(const std::string& path, std::string_view section, std::string_view key,
                   std::string_view value) {
  IniFile ini = IniFile::Load(path);
  ini.Set(section, key, value);
  WriteFileAtomically(path, ini.Text());
}

}  // namespace ravlox
