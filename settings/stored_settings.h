#pragma once
// The stored settings of WorldOptions.ini: each key, the field it fills, and its domain
// (what the options dialog offers), for the inputs that are checked against it and for
// the list of keys.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "settings/world_options.h"

namespace ravlox {

struct StoredSetting {
  const char* key;
  std::variant<int WorldOptionsRecord::*, bool WorldOptionsRecord::*,
               std::string WorldOptionsRecord::*>
      field;
  const char* unit;     // "percent", "per 10000", or empty
  const char* meaning;  // the options dialog's label, or what the key does
  int low = 0;          // integers without a list: the scroll bar's range
  int high = 0;
  std::vector<std::string> allowed = {};  // texts, and the integers offered as a list
  // why the key may not be set (it has no effect), or empty
  const char* not_settable = "";

  const char* Type() const;  // "integer", "boolean" or "text"
  std::string Allowed() const;
  std::string DefaultValue() const;
};

// In the order the settings file is read.
std::span<const StoredSetting> StoredSettings();
// The setting of `key`, matched ignoring case as the settings file matches keys.
const StoredSetting* FindStoredSetting(std::string_view key);

// What keeps `value` (blanks at both ends already removed) out of the setting's domain,
// naming the value and what is allowed; nothing when it lies inside.
std::optional<std::string> StoredValueProblem(const StoredSetting& setting, std::string_view value);

// For the program's own inputs (experiment files, --set): what is wrong with giving `key`
// the value `value`, the unknown key, the key that may not be set or the value outside
// its domain; nothing when it may be given.
std::optional<std::string> SettingAssignmentProblem(std::string_view key, std::string_view value);
// Gives `key` the value, which SettingAssignmentProblem has accepted.
void SetStoredValue(WorldOptionsRecord& options, std::string_view key, std::string_view value);

}  // namespace ravlox
