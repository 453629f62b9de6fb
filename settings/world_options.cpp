/*
 * Reads, writes out and lists the stored settings, working mostly from the table of
 * StoredSettings(), which pairs each key with a member pointer into WorldOptionsRecord.
 * SetOptionsFolder has to run before LoadWorldOptions, which reads the path left in
 * SettingsRecord. A file that cannot be read does not stop the load: the problem is kept as text
 * in the same record, and PrintWorldOptions puts it at the head of its listing. A setting added to
 * the table is read and written without a change here, but the listing names its fields by hand.
 */
#include "settings/world_options.h"

#include <cstdio>
#include <cstdlib>
#include <type_traits>
#include <variant>

#include "platform/files.h"
#include "platform/progress_window.h"
#include "settings/ini_file.h"
#include "settings/stored_settings.h"

namespace ravlox {

namespace {

// StoredSettingsText spells the section header out itself, so the two names have to change
// together.
constexpr const char* kSection = "Main";

// Reads one setting into WorldOptions by the file's value rules, its built-in value when
// the key is missing or its number cannot be read; gives the value that fell back.
std::optional<std::string> ReadSetting(WorldOptionsRecord& options, const IniFile& ini,
                                       const StoredSetting& setting) {
  // Built once; its member initialisers are the fallback values, so whatever the field held before
  // never survives a load.
  static const WorldOptionsRecord defaults;
  std::optional<std::string> fell_back;
  // The lambda is compiled once per member pointer type, and if constexpr drops the branch that
  // would not compile for that type.
  std::visit(
      [&](auto field) {
        using Value = std::remove_reference_t<decltype(options.*field)>;
        if constexpr (std::is_same_v<Value, std::string>) {
          options.*field = ini.ReadText(kSection, setting.key, defaults.*field);
        } else {
          const auto text = ini.Value(kSection, setting.key);
          const auto number = text ? ParseIniInt(*text) : std::nullopt;
          // A missing key falls back silently; only a value that is present but does not parse is
          // handed back for the log.
          if (text && !number) fell_back = *text;
          if constexpr (std::is_same_v<Value, bool>) {
            // Any number but zero is true: 2 reads as true and StoredSettingsText writes it back
            // as 1.
            options.*field = number ? *number != 0 : defaults.*field;
          } else {
            options.*field = number.value_or(defaults.*field);
          }
        }
      },
      setting.field);
  return fell_back;
}

// A number with two decimals in the user's decimal separator.
std::string TwoDecimals(double value, char decimal_separator) {
  char text[32];
  // The longest text FormatHundredths can ask for, about -21474836.48, fits easily; snprintf would
  // cut a longer one.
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
  // Without a usable HOME the folder lies below the working directory, in ./.config/Ravlox.
  return JoinPath(JoinPath(home && *home ? home : ".", ".config"), "Ravlox");
}

void SetOptionsFolder(SettingsRecord& settings, const std::string& folder) {
  settings.OptionsFolder = folder;
  // Creation comes before OptionsFile is set, so when it raises, OptionsFile still holds its
  // earlier path.
  if (!FolderExists(folder)) CreateFolders(folder);
  settings.OptionsFile = JoinPath(folder, "WorldOptions.ini");
}

void LoadWorldOptions(SettingsRecord& settings) {
  const std::string& file = settings.OptionsFile;
  settings.OptionsFileProblem.clear();
  // Stays empty when the read fails; every lookup then misses and the loop below fills in the
  // defaults.
  IniFile ini;
  try {
    std::string text;
    // A folder of that name is passed to the read too, rather than being taken for a missing file.
    if (FileExists(file) || FolderExists(file)) text = ReadWholeFile(file);
    if (text.find('\0') != std::string::npos)
      throw FileError(file, "it holds NUL characters, so it is not text");
    ini = IniFile::FromText(text);
  } catch (const FileError& e) {
    settings.OptionsFileProblem = std::string(e.what()) + "; the defaults are used.";
  }
  settings.OptionsFallbacks.clear();
  for (const StoredSetting& setting : StoredSettings()) {
    // The field is already set when ReadSetting returns; the result only says whether a line is
    // logged.
    if (auto value = ReadSetting(settings.WorldOptions, ini, setting)) {
      settings.OptionsFallbacks.push_back(
          "File \"" + file + "\": key " + setting.key + ", value \"" + *value +
          "\" is not a whole number; the built-in " + setting.DefaultValue() + " is used.");
    }
  }
}

std::optional<std::string> StoredSettingKey(std::string_view key) {
  const StoredSetting* setting = FindStoredSetting(key);
  if (!setting) return std::nullopt;
  return setting->key;
}

std::string StoredSettingsText(const WorldOptionsRecord& options) {
  std::string text = "[Main]\r\n";
  for (const StoredSetting& setting : StoredSettings()) {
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
  // The division has to be in floating point: 125 gives 1.25, where integers would give 1.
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
  // Stored per 10,000, so a hundredth of the value is the percentage: 50 prints as 0.50%.
  line("m_f_g1 = " + FormatHundredths(o.m_f_g1, separator) + "%");
  line("m_f_g2 = " + FormatHundredths(o.m_f_g2, separator) + "%");
  line("rhcp_bias = " + num(o.rhcp_bias) + "%");
  line("racp_bias = " + num(o.racp_bias) + "%");
  line("GeneticAlphabetType " + o.GeneticAlphabetType);
  line("Number crossovers Lsys mode = " + o.LSystemCrossoverMode);
  // The one line taken from RunParameters instead of WorldOptions.
  line("L- System Mutation Scaling Factor = " +
       TwoDecimals(settings.RunParameters.LsysMutationScale, separator) + "%");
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
