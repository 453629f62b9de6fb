/*
 * Keeps the stored settings in one table and derives lookup, type names, defaults, checks and
 * assignment from its rows. A row's field is a variant of pointers to members of
 * WorldOptionsRecord, so the kind of member decides which rule applies. SettingAssignmentProblem
 * finds the row and says what is wrong with a key or value, or returns nothing. SetStoredValue
 * tests neither range nor list, so that check has to come before it.
 */
#include "settings/stored_settings.h"

#include <algorithm>
#include <cctype>

#include "settings/ini_file.h"

namespace ravlox {

namespace {

using W = WorldOptionsRecord;

// Built at the first call and kept until the program ends, so pointers and spans into it stay
// valid. Rows with a list of allowed texts leave both range ends at 0, because the range counts
// only when the list is empty. A row whose last text is not empty may not be set, and that text is
// the reason shown to the user.
const std::vector<StoredSetting>& Table() {
  static const std::vector<StoredSetting> table = {
      {"rcp_bias", &W::rcp_bias, "percent", "Connection percentage bias", 1, 100},
      {"m_f_g1", &W::m_f_g1, "per 10000", "Mutate probability gene type 1", 0, 400},
      {"m_f_g2", &W::m_f_g2, "per 10000", "Mutate probability gene type 2", 0, 400},
      {"rhcp_bias", &W::rhcp_bias, "percent", "Hard connection percentage bias", 1, 100},
      {"racp_bias", &W::racp_bias, "percent", "Adult learning connection bias", 1, 100},
      {"init_acp", &W::init_acp, "percent",
       "Neural net creation adult learning connection chance percentage", 0, 100},
      {"init_hcp", &W::init_hcp, "percent", "Neural net creation hard connection chance percentage",
       0, 100},
      {"init_cp", &W::init_cp, "percent", "Neural net creation connection chance percentage", 0,
       100},
      {"GeneticAlphabetType",
       &W::GeneticAlphabetType,
       "",
       "Genetic Alphabet type: the alphabet of a new population",
       0,
       0,
       {"Lsys", "Matrix"}},
      {"LSystemCrossoverMode",
       &W::LSystemCrossoverMode,
       "",
       "Lsys cross over mode",
       0,
       0,
       {"Whole lines", "Half lines", "Quarter lines", "Per character"}},
      {"num_cross_lsystem",
       &W::num_cross_lsystem,
       "",
       "crossover count of the Lsys alphabet, set from LSystemCrossoverMode before every use",
       0,
       0,
       {},
       "it has no effect (LSystemCrossoverMode sets the Lsys crossover)"},
      {"InitialPopulationNetworkConnectivity",
       &W::InitialPopulationNetworkConnectivity,
       "",
       "Matrix alphabet initial population network connectivity type",
       0,
       0,
       {"AllRandom", "OneLayer", "OneLayerSparse", "OneLayerAndOutput", "TwoLayer",
        "TwoLayerSparse", "TwoLayerAndOutput", "MatrixLSG"}},
      {"num_cross",
       &W::num_cross,
       "",
       "Matrix alphabet number of cross over points",
       0,
       0,
       {"32", "64", "128", "256", "512"}},
      {"LayerLateralConnections", &W::LayerLateralConnections, "",
       "Matrix alphabet layers have lateral connections"},
      {"UseStandardGeneticAlgorithm", &W::UseStandardGeneticAlgorithm, "",
       "Use standard genetic algorithm: 1 the standard genetic algorithm, 0 the elitist one"},
      {"WorldType",
       &W::WorldType,
       "",
       "World Type",
       0,
       0,
       {"RoundedBarriers1", "Pac-man1", "Maze1", "Maze2"}},
      {"WorldCritterGraphicsType",
       &W::WorldCritterGraphicsType,
       "",
       "Critter Graphic Type: sprite set of the animat",
       0,
       0,
       {"Bug1", "Pac-Man1"}},
      {"WorldFoodGraphicsType",
       &W::WorldFoodGraphicsType,
       "",
       "Food Graphic Type: sprite of a food item",
       0,
       0,
       {"Grass1", "Cherry1"}},
      {"WorldBarrierGraphicsType",
       &W::WorldBarrierGraphicsType,
       "",
       "Barrier Graphic Type: sprite set of barriers",
       0,
       0,
       {"Boulder1", "Water1", "Pac-Man_Barrier1"}},
  };
  return table;
}

char Lower(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Lower(x) == Lower(y); });
}

// Edits (insert, delete, replace one character) from a to b, letter case counting half
// an edit so that a text differing only in case is nearest; doubled to stay whole.
std::size_t Distance(std::string_view a, std::string_view b) {
  // One row of the edit table is enough: row[j] is the distance from the part of `a` read so far
  // to the first j characters of `b`.
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = 2 * j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    // The value up and to the left is saved before row[0] is overwritten; the replace step needs
    // it.
    std::size_t diagonal = row[0];
    row[0] = 2 * i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t replace =
          a[i - 1] == b[j - 1] ? 0 : (Lower(a[i - 1]) == Lower(b[j - 1]) ? 1 : 2);
      // The three ways are to delete from `a`, to insert from `b`, or to replace or keep. "maze1"
      // is 1 from "Maze1" but 3 from "Maze2".
      const std::size_t next = std::min({row[j] + 2, row[j - 1] + 2, diagonal + replace});
      diagonal = row[j];
      row[j] = next;
    }
  }
  return row[b.size()];
}

template <typename Texts>
std::string Nearest(std::string_view text, const Texts& candidates) {
  std::string best;
  // The start value is the largest std::size_t, so the first candidate is always taken. On a tie
  // the earlier one stays, and no candidates give an empty text.
  std::size_t best_distance = std::string::npos;
  for (const auto& candidate : candidates) {
    const std::size_t d = Distance(text, candidate);
    if (d < best_distance) {
      best_distance = d;
      best = candidate;
    }
  }
  return best;
}

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// A boolean as the program's own inputs give it: 0 or 1, true or false in any case.
std::optional<bool> ParseBoolean(std::string_view text) {
  // Other spellings such as "yes" or "01" give nothing, and blanks are not trimmed.
  if (text == "1" || SameIgnoringCase(text, "true")) return true;
  if (text == "0" || SameIgnoringCase(text, "false")) return false;
  return std::nullopt;
}

}  // namespace

const char* StoredSetting::Type() const {
  if (std::holds_alternative<int W::*>(field)) return "integer";
  if (std::holds_alternative<bool W::*>(field)) return "boolean";
  // Text is what remains, so a further member type in the variant would need its own test above.
  return "text";
}

std::string StoredSetting::Allowed() const {
  // The first character is tested, so not_settable must point to a string, if only an empty one.
  // This comes first because num_cross_lsystem has neither range nor list and would show as
  // "0..0".
  if (*not_settable) return "none (not settable)";
  if (std::holds_alternative<bool W::*>(field)) return "0, 1";
  if (allowed.empty()) return std::to_string(low) + ".." + std::to_string(high);
  std::string list;
  for (const std::string& text : allowed) list += (list.empty() ? "" : ", ") + text;
  return list;
}

std::string StoredSetting::DefaultValue() const {
  // Defaults are read from a default-constructed record, so they follow its initial values and
  // need no column in the table.
  static const WorldOptionsRecord defaults;
  return std::visit(
      [](auto f) -> std::string {
        using Value = std::remove_cvref_t<decltype(defaults.*f)>;
        if constexpr (std::is_same_v<Value, std::string>) {
          return defaults.*f;
        } else {
          // The cast makes a boolean print as 0 or 1, the form that Allowed lists.
          return std::to_string(static_cast<int>(defaults.*f));
        }
      },
      field);
}

std::span<const StoredSetting> StoredSettings() {
  return Table();
}

// Letter case is ignored here, while text values must match exactly. An unknown key gives a null
// pointer.
const StoredSetting* FindStoredSetting(std::string_view key) {
  for (const StoredSetting& setting : Table()) {
    if (SameIgnoringCase(setting.key, key)) return &setting;
  }
  return nullptr;
}

// An empty result means that the value can be stored. Whether the key may be set at all is not
// asked here but in SettingAssignmentProblem.
std::optional<std::string> StoredValueProblem(const StoredSetting& setting,
                                              std::string_view value) {
  const std::string allowed = "allowed: " + setting.Allowed();
  if (std::holds_alternative<bool W::*>(setting.field)) {
    if (ParseBoolean(value)) return std::nullopt;
    return Quoted(value) + " is not a boolean (allowed: 0 or 1, true or false)";
  }
  if (std::holds_alternative<int W::*>(setting.field)) {
    const std::optional<int> number = ParseIniInt(value);
    if (!number) return Quoted(value) + " is not a whole number (" + allowed + ")";
    if (setting.allowed.empty()) {
      // Both ends are allowed: a range of 1 to 100 takes 1 and 100 and refuses 0.
      if (*number >= setting.low && *number <= setting.high) return std::nullopt;
      return Quoted(value) + " is out of range (" + allowed + ")";
    }
    // The parsed number is written out again before the search, so "0x40" and "+64" both match a
    // listed "64".
    const std::string text = std::to_string(*number);
    if (std::find(setting.allowed.begin(), setting.allowed.end(), text) != setting.allowed.end())
      return std::nullopt;
    return Quoted(value) + " is not offered (" + allowed + ")";
  }
  // Text is compared as given: "lsys" is refused, with "Lsys" suggested at a distance of 1.
  if (std::find(setting.allowed.begin(), setting.allowed.end(), value) != setting.allowed.end())
    return std::nullopt;
  return Quoted(value) + " is not allowed (" + allowed +
         "; spelled exactly, letter case too); did you mean " +
         Quoted(Nearest(value, setting.allowed)) + "?";
}

// The key is judged before the value: first whether it exists, then whether it may be set, and
// only then what it would hold.
std::optional<std::string> SettingAssignmentProblem(std::string_view key, std::string_view value) {
  const StoredSetting* setting = FindStoredSetting(key);
  if (!setting) {
    std::vector<std::string> keys;
    for (const StoredSetting& s : Table()) keys.emplace_back(s.key);
    return "not a stored setting; did you mean " + Quoted(Nearest(key, keys)) +
           "? (\"ravlox-cli options --keys\" lists them)";
  }
  if (*setting->not_settable)
    return Quoted(value) + " is refused: this key may not be set or varied, " +
           setting->not_settable;
  return StoredValueProblem(*setting, value);
}

// An unknown key changes nothing, and a not_settable key is assigned like any other.
void SetStoredValue(WorldOptionsRecord& options, std::string_view key, std::string_view value) {
  const StoredSetting* setting = FindStoredSetting(key);
  if (!setting) return;
  std::visit(
      [&](auto f) {
        using Value = std::remove_cvref_t<decltype(options.*f)>;
        // The branches need if constexpr: the lambda is compiled for every member type, and the
        // number branch would not compile for a std::string.
        if constexpr (std::is_same_v<Value, std::string>) {
          options.*f = std::string(value);
        } else if constexpr (std::is_same_v<Value, bool>) {
          // Text that cannot be read leaves the option as it was; the number branch does the same,
          // but stores a readable number even outside the range.
          options.*f = ParseBoolean(value).value_or(options.*f);
        } else {
          options.*f = ParseIniInt(value).value_or(options.*f);
        }
      },
      setting->field);
}

}  // namespace ravlox
