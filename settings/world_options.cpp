#include "settings/world_options.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <type_traits>
#include <variant>

#include "platform/files.h"
#include "platform/progress_window.h"
#include "settings/ini_file.h"

namespace ravlox {

namespace {

constexpr const char* kSection = "Main";

// A stored setting: its key and the field it fills.
struct StoredSetting {
  const char* key;
  std::variant<int WorldOptionsRecord::*, bool WorldOptionsRecord::*,
               std::string WorldOptionsRecord::*>
      field;
};

// In the order the settings file is read.
const StoredSetting kStoredSettings[] = {
    {"rcp_bias", &WorldOptionsRecord::rcp_bias},
    {"m_f_g1", &WorldOptionsRecord::m_f_g1},
    {"m_f_g2", &WorldOptionsRecord::m_f_g2},
    {"rhcp_bias", &WorldOptionsRecord::rhcp_bias},
    {"racp_bias", &WorldOptionsRecord::racp_bias},
    {"init_acp", &WorldOptionsRecord::init_acp},
    {"init_hcp", &WorldOptionsRecord::init_hcp},
    {"init_cp", &WorldOptionsRecord::init_cp},
    {"GeneticAlphabetType", &WorldOptionsRecord::GeneticAlphabetType},
    {"LSystemCrossoverMode", &WorldOptionsRecord::LSystemCrossoverMode},
    {"num_cross_lsystem", &WorldOptionsRecord::num_cross_lsystem},
    {"InitialPopulationNetworkConnectivity",
     &WorldOptionsRecord::InitialPopulationNetworkConnectivity},
    {"num_cross", &WorldOptionsRecord::num_cross},
    {"LayerLateralConnections", &WorldOptionsRecord::LayerLateralConnections},
    {"UseStandardGeneticAlgorithm", &WorldOptionsRecord::UseStandardGeneticAlgorithm},
    {"WorldType", &WorldOptionsRecord::WorldType},
    {"WorldCritterGraphicsType", &WorldOptionsRecord::WorldCritterGraphicsType},
    {"WorldFoodGraphicsType", &WorldOptionsRecord::WorldFoodGraphicsType},
    {"WorldBarrierGraphicsType", &WorldOptionsRecord::WorldBarrierGraphicsType},
};

// Reads one setting into WorldOptions by the file's value rules, its built-in value when
// the key is missing.
void ReadSetting(WorldOptionsRecord& options, const IniFile& ini, const StoredSetting& setting) {
  static const WorldOptionsRecord defaults;
  std::visit(
      [&](auto field) {
        using Value = std::remove_reference_t<decltype(options.*field)>;
        if constexpr (std::is_same_v<Value, int>) {
          options.*field = ini.ReadInt(kSection, setting.key, defaults.*field);
        } else if constexpr (std::is_same_v<Value, bool>) {
          options.*field = ini.ReadBool(kSection, setting.key, defaults.*field);
        } else {
          options.*field = ini.ReadText(kSection, setting.key, defaults.*field);
        }
      },
      setting.field);
}

// A number with two decimals in the user's decimal separator.
std::string TwoDecimals(double value, char decimal_separator) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  std::string s = text;
  for (char& c : s) {
    if (c == '.') c = decimal_separator;
  }
  return s;
}

}  // namespace

void SetDefaultWorldOptions(WorldOptionsRecord& options) {
  options = WorldOptionsRecord{};
}

std::string DefaultOptionsFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && *config) return JoinPath(config, "Ravlox");
  const char* home = std::getenv("HOME");
  return JoinPath(JoinPath(home && *home ? home : ".", ".config"), "Ravlox");
}

void SetOptionsFolder(SettingsRecord& settings, const std::string& folder) {
  settings.OptionsFolder = folder;
  if (!FolderExists(folder)) CreateFolders(folder);
  settings.OptionsFile = JoinPath(folder, "WorldOptions.ini");
}

void LoadWorldOptions(SettingsRecord& settings) {
  const std::string& file = settings.OptionsFile;
  settings.OptionsFileProblem.clear();
  IniFile ini;
  try {
    std::string text;
    if (FileExists(file) || FolderExists(file)) text = ReadWholeFile(file);
    if (text.find('\0') != std::string::npos)
      throw FileError(file, "it holds NUL characters, so it is not text");
    ini = IniFile::FromText(text);
  } catch (const FileError& e) {
    settings.OptionsFileProblem = std::string(e.what()) + "; the defaults are used.";
  }
  for (const StoredSetting& setting : kStoredSettings)
    ReadSetting(settings.WorldOptions, ini, setting);
}

bool SetWorldOption(WorldOptionsRecord& options, const std::string& key, const std::string& value) {
  // one line of an INI file, read with the same rules as the settings file
  const IniFile ini = IniFile::FromText("[Main]\n" + key + "=" + value + "\n");
  for (const StoredSetting& setting : kStoredSettings) {
    if (key == setting.key) {
      ReadSetting(options, ini, setting);
      return true;
    }
  }
  return false;
}

std::optional<std::string> StoredSettingKey(std::string_view key) {
  auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
  for (const StoredSetting& setting : kStoredSettings) {
    const std::string_view name = setting.key;
    if (name.size() == key.size() &&
        std::equal(name.begin(), name.end(), key.begin(),
                   [&](char a, char b) { return lower(a) == lower(b); })) {
      return setting.key;
    }
  }
  return std::nullopt;
}

std::string StoredSettingsText(const WorldOptionsRecord& options) {
  std::string text = "[Main]\r\n";
  for (const StoredSetting& setting : kStoredSettings) {
    text += setting.key;
    text += '=';
    std::visit(
        [&](auto field) {
          using Value = std::remove_cvref_t<decltype(options.*field)>;
          if constexpr (std::is_same_v<Value, std::string>) {
            text += options.*field;
          } else {
            text += std::to_string(static_cast<int>(options.*field));
          }
        },
        setting.field);
    text += "\r\n";
  }
  return text;
}

std::string FormatHundredths(int value, char decimal_separator) {
  return TwoDecimals(value / 100.0, decimal_separator);
}

void PrintWorldOptions(const SettingsRecord& settings, ProgressWindow& window) {
  const WorldOptionsRecord& o = settings.WorldOptions;
  const char separator = settings.DecimalSeparator;
  auto line = [&](const std::string& text) { window.Memo2Append(text); };
  auto num = [](int v) { return std::to_string(v); };
  if (!settings.OptionsFileProblem.empty()) line(settings.OptionsFileProblem);
  line("Current World Options");
  line("-------------------------");
  line("WorldType = " + o.WorldType);
  line("WorldCritterGraphicsType = " + o.WorldCritterGraphicsType);
  line("WorldFoodGraphicsType = " + o.WorldFoodGraphicsType);
  line("WorldBarrierGraphicsType = " + o.WorldBarrierGraphicsType);
  line("rcp_bias = " + num(o.rcp_bias) + "%");
  line("m_f_g1 = " + FormatHundredths(o.m_f_g1, separator) + "%");
  line("m_f_g2 = " + FormatHundredths(o.m_f_g2, separator) + "%");
  line("rhcp_bias = " + num(o.rhcp_bias) + "%");
  line("racp_bias = " + num(o.racp_bias) + "%");
  line("GeneticAlphabetType " + o.GeneticAlphabetType);
  line("Number crossovers Lsys mode = " + o.LSystemCrossoverMode);
  line("L- System Mutation Scaling Factor = " + TwoDecimals(o.LsysMutationScale, separator) + "%");
  line("num_cross = " + num(o.num_cross));
  line("Initial Population Network Connectivity " + o.InitialPopulationNetworkConnectivity);
  line("init_acp = " + num(o.init_acp) + "%");
  line("init_hcp = " + num(o.init_hcp) + "%");
  line("init_cp = " + num(o.init_cp) + "%");
  line(std::string("Layer Lateral Connections = ") +
       (o.LayerLateralConnections ? "True" : "False"));
  line(std::string("UseStandardGeneticAlgorithm = ") +
       (o.UseStandardGeneticAlgorithm ? "True" : "False"));
  line("-------------------------");
}

}  // namespace ravlox
