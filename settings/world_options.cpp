#include "settings/world_options.h"

#include <cstdio>
#include <cstdlib>

#include "app/main_window.h"
#include "platform/files.h"
#include "settings/ini_file.h"

namespace ravlox {

WorldOptionsRecord WorldOptions;
std::string OptionsFolder;
std::string OptionsFile;
char DecimalSeparator = '.';

namespace {

constexpr const char* kSection = "Main";

struct TextSetting {
  const char* key;
  std::string WorldOptionsRecord::*field;
};
struct IntSetting {
  const char* key;
  int WorldOptionsRecord::*field;
};
struct BoolSetting {
  const char* key;
  bool WorldOptionsRecord::*field;
};

constexpr IntSetting kIntSettings[] = {
    {"rcp_bias", &WorldOptionsRecord::rcp_bias},
    {"m_f_g1", &WorldOptionsRecord::m_f_g1},
    {"m_f_g2", &WorldOptionsRecord::m_f_g2},
    {"rhcp_bias", &WorldOptionsRecord::rhcp_bias},
    {"racp_bias", &WorldOptionsRecord::racp_bias},
    {"init_acp", &WorldOptionsRecord::init_acp},
    {"init_hcp", &WorldOptionsRecord::init_hcp},
    {"init_cp", &WorldOptionsRecord::init_cp},
    {"num_cross_lsystem", &WorldOptionsRecord::num_cross_lsystem},
    {"num_cross", &WorldOptionsRecord::num_cross},
};
const TextSetting kTextSettings[] = {
    {"GeneticAlphabetType", &WorldOptionsRecord::GeneticAlphabetType},
    {"LSystemCrossoverMode", &WorldOptionsRecord::LSystemCrossoverMode},
    {"InitialPopulationNetworkConnectivity",
     &WorldOptionsRecord::InitialPopulationNetworkConnectivity},
    {"WorldType", &WorldOptionsRecord::WorldType},
    {"WorldCritterGraphicsType", &WorldOptionsRecord::WorldCritterGraphicsType},
    {"WorldFoodGraphicsType", &WorldOptionsRecord::WorldFoodGraphicsType},
    {"WorldBarrierGraphicsType", &WorldOptionsRecord::WorldBarrierGraphicsType},
};
constexpr BoolSetting kBoolSettings[] = {
    {"LayerLateralConnections", &WorldOptionsRecord::LayerLateralConnections},
    {"UseStandardGeneticAlgorithm", &WorldOptionsRecord::UseStandardGeneticAlgorithm},
};

}  // namespace

void SetDefaultWorldOptions() {
  WorldOptions = WorldOptionsRecord{};
}

std::string DefaultOptionsFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && *config) return JoinPath(config, "Ravlox");
  const char* home = std::getenv("HOME");
  return JoinPath(JoinPath(home && *home ? home : ".", ".config"), "Ravlox");
}

void SetOptionsFolder(const std::string& folder) {
  OptionsFolder = folder;
  if (!FolderExists(OptionsFolder)) CreateFolders(OptionsFolder);
  OptionsFile = JoinPath(OptionsFolder, "WorldOptions.ini");
}

void LoadWorldOptions() {
  const IniFile ini = IniFile::Load(OptionsFile);
  const WorldOptionsRecord defaults;
  WorldOptionsRecord& o = WorldOptions;
  // in the order of the file's keys
  o.rcp_bias = ini.ReadInt(kSection, "rcp_bias", defaults.rcp_bias);
  o.m_f_g1 = ini.ReadInt(kSection, "m_f_g1", defaults.m_f_g1);
  o.m_f_g2 = ini.ReadInt(kSection, "m_f_g2", defaults.m_f_g2);
  o.rhcp_bias = ini.ReadInt(kSection, "rhcp_bias", defaults.rhcp_bias);
  o.racp_bias = ini.ReadInt(kSection, "racp_bias", defaults.racp_bias);
  o.init_acp = ini.ReadInt(kSection, "init_acp", defaults.init_acp);
  o.init_hcp = ini.ReadInt(kSection, "init_hcp", defaults.init_hcp);
  o.init_cp = ini.ReadInt(kSection, "init_cp", defaults.init_cp);
  o.GeneticAlphabetType =
      ini.ReadText(kSection, "GeneticAlphabetType", defaults.GeneticAlphabetType);
  o.LSystemCrossoverMode =
      ini.ReadText(kSection, "LSystemCrossoverMode", defaults.LSystemCrossoverMode);
  o.num_cross_lsystem = ini.ReadInt(kSection, "num_cross_lsystem", defaults.num_cross_lsystem);
  o.InitialPopulationNetworkConnectivity =
      ini.ReadText(kSection, "InitialPopulationNetworkConnectivity",
                   defaults.InitialPopulationNetworkConnectivity);
  o.num_cross = ini.ReadInt(kSection, "num_cross", defaults.num_cross);
  o.LayerLateralConnections =
      ini.ReadBool(kSection, "LayerLateralConnections", defaults.LayerLateralConnections);
  o.UseStandardGeneticAlgorithm =
      ini.ReadBool(kSection, "UseStandardGeneticAlgorithm", defaults.UseStandardGeneticAlgorithm);
  o.WorldType = ini.ReadText(kSection, "WorldType", defaults.WorldType);
  o.WorldCritterGraphicsType =
      ini.ReadText(kSection, "WorldCritterGraphicsType", defaults.WorldCritterGraphicsType);
  o.WorldFoodGraphicsType =
      ini.ReadText(kSection, "WorldFoodGraphicsType", defaults.WorldFoodGraphicsType);
  o.WorldBarrierGraphicsType =
      ini.ReadText(kSection, "WorldBarrierGraphicsType", defaults.WorldBarrierGraphicsType);
}

bool SetWorldOption(const std::string& key, const std::string& value) {
  // one line of an INI file, read with the same rules as the settings file
  const IniFile ini = IniFile::FromText("[Main]\n" + key + "=" + value + "\n");
  for (const IntSetting& s : kIntSettings) {
    if (key == s.key) {
      WorldOptions.*s.field = ini.ReadInt(kSection, key, WorldOptionsRecord{}.*s.field);
      return true;
    }
  }
  for (const TextSetting& s : kTextSettings) {
    if (key == s.key) {
      WorldOptions.*s.field = ini.ReadText(kSection, key, "");
      return true;
    }
  }
  for (const BoolSetting& s : kBoolSettings) {
    if (key == s.key) {
      WorldOptions.*s.field = ini.ReadBool(kSection, key, WorldOptionsRecord{}.*s.field);
      return true;
    }
  }
  return false;
}

std::string FormatHundredths(int value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value / 100.0);
  std::string s = text;
  for (char& c : s) {
    if (c == '.') c = DecimalSeparator;
  }
  return s;
}

void PrintWorldOptions(MainWindow& window) {
  const WorldOptionsRecord& o = WorldOptions;
  auto line = [&](const std::string& text) { window.Memo2Append(text); };
  auto num = [](int v) { return std::to_string(v); };
  char scale[32];
  std::snprintf(scale, sizeof scale, "%.2f", static_cast<double>(o.LsysMutationScale));
  std::string scale_text = scale;
  for (char& c : scale_text) {
    if (c == '.') c = DecimalSeparator;
  }
  line("Current World Options");
  line("-------------------------");
  line("WorldType = " + o.WorldType);
  line("WorldCritterGraphicsType = " + o.WorldCritterGraphicsType);
  line("WorldFoodGraphicsType = " + o.WorldFoodGraphicsType);
  line("WorldBarrierGraphicsType = " + o.WorldBarrierGraphicsType);
  line("rcp_bias = " + num(o.rcp_bias) + "%");
  line("m_f_g1 = " + FormatHundredths(o.m_f_g1) + "%");
  line("m_f_g2 = " + FormatHundredths(o.m_f_g2) + "%");
  line("rhcp_bias = " + num(o.rhcp_bias) + "%");
  line("racp_bias = " + num(o.racp_bias) + "%");
  line("GeneticAlphabetType " + o.GeneticAlphabetType);
  line("Number crossovers Lsys mode = " + o.LSystemCrossoverMode);
  line("L- System Mutation Scaling Factor = " + scale_text + "%");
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
