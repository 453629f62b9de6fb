#pragma once
// WorldOptions: the stored settings of WorldOptions.ini; the settings of one program.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/run_parameters.h"

namespace ravlox {

class ProgressWindow;

struct WorldOptionsRecord {
  // stored settings, named after their keys in section Main of WorldOptions.ini
  int rcp_bias = 25;   // percent: direction of flag mutations
  int m_f_g1 = 50;     // chance per 10,000: mutation of connection flags
  int m_f_g2 = 50;     // chance per 10,000: mutation of connection values
  int rhcp_bias = 25;  // percent
  int racp_bias = 25;  // percent
  int init_acp = 20;   // percent: adult learning connection at creation
  int init_hcp = 20;   // percent: hard connection at creation
  int init_cp = 10;    // percent: connection at creation
  std::string GeneticAlphabetType = "Lsys";
  std::string LSystemCrossoverMode = "Quarter lines";
  int num_cross_lsystem = 3;  // read, never used: LSystemCrossoverMode sets the count
  std::string InitialPopulationNetworkConnectivity = "AllRandom";
  int num_cross = 128;
  bool LayerLateralConnections = false;
  bool UseStandardGeneticAlgorithm = true;
  std::string WorldType = "RoundedBarriers1";
  std::string WorldCritterGraphicsType = "Bug1";
  std::string WorldFoodGraphicsType = "Grass1";
  std::string WorldBarrierGraphicsType = "Boulder1";
};

// The settings of one program: the values, where they are stored, and how they are shown.
struct SettingsRecord {
  WorldOptionsRecord WorldOptions;
  RunParametersRecord RunParameters;
  // Where WorldOptions.ini lives; set by the settings start-up.
  std::string OptionsFolder;
  std::string OptionsFile;
  // The user's decimal separator, used where the listing and the dialog show decimals.
  char DecimalSeparator = '.';
  // Empty, or the log line telling why the settings file was not read and the defaults
  // used.
  std::string OptionsFileProblem;
  // One line per value of the settings file that could not be read and fell back to its
  // built-in value, naming the file, the key and the value.
  std::vector<std::string> OptionsFallbacks;
};

// Sets every stored setting to its built-in value.
void SetDefaultWorldOptions(WorldOptionsRecord& options);
// $XDG_CONFIG_HOME/Ravlox, or $HOME/.config/Ravlox when that is unset or empty.
std::string DefaultOptionsFolder();
// Forms OptionsFolder (creating it and its parents) and OptionsFile; raises on failure.
void SetOptionsFolder(SettingsRecord& settings, const std::string& folder);
// Reads every stored setting from OptionsFile; a missing file or key gives the default.
// A file that cannot be read as text gives every default and sets OptionsFileProblem;
// numbers that cannot be read go to OptionsFallbacks.
void LoadWorldOptions(SettingsRecord& settings);
// The spelling of a stored setting's key, matched ignoring case as the settings file
// matches it; nothing for an unknown key.
std::optional<std::string> StoredSettingKey(std::string_view key);
// Every stored setting of WorldOptions as a settings file: "[Main]", then key=value lines
// in the order the file is read, each ending in CR LF.
std::string StoredSettingsText(const WorldOptionsRecord& options);
// Appends the "Current World Options" listing to Memo2, after OptionsFileProblem if any.
void PrintWorldOptions(const SettingsRecord& settings, ProgressWindow& window);
// v / 100 with two decimals and the user's decimal separator ("0.50").
std::string FormatHundredths(int value, char decimal_separator);

}  // namespace ravlox
