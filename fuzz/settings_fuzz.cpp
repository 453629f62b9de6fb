// The settings file: IniFile's reader, the value rules, the start-up load and the listing.

#include <cstdint>
#include <fstream>

#include "fuzz/fuzz_support.h"
#include "settings/ini_file.h"
#include "settings/stored_settings.h"
#include "settings/world_options.h"
#include "support/recording_window.h"

namespace ravlox {
namespace {

// The keys tried one by one below; those the input lacks are skipped.
constexpr const char* kKeys[] = {"rcp_bias",
                                 "m_f_g1",
                                 "m_f_g2",
                                 "rhcp_bias",
                                 "racp_bias",
                                 "init_acp",
                                 "init_hcp",
                                 "init_cp",
                                 "GeneticAlphabetType",
                                 "LSystemCrossoverMode",
                                 "num_cross_lsystem",
                                 "InitialPopulationNetworkConnectivity",
                                 "num_cross",
                                 "LayerLateralConnections",
                                 "UseStandardGeneticAlgorithm",
                                 "WorldType",
                                 "WorldCritterGraphicsType",
                                 "WorldFoodGraphicsType",
                                 "WorldBarrierGraphicsType"};

}  // namespace
}  // namespace ravlox

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ravlox;
  const std::string_view text = fuzz::AsText(data, size);
  const IniFile ini = IniFile::FromText(text);
  SettingsRecord settings;
  for (const char* key : kKeys) {
    if (auto value = ini.Value("Main", key)) {
      // The reader must cap a value at 2047 characters, whatever the length of the line it came
      // from.
      if (value->size() > 2047) __builtin_trap();
      // The result is dropped: the call only has to survive any text.
      ParseIniInt(*value);
      // The setter gets only values that the rules accept, so a crash inside it means that the
      // rules let too much through.
      if (!SettingAssignmentProblem(key, *value))
        SetStoredValue(settings.WorldOptions, key, *value);
    }
  }
  // a key set and the text written again reads back as set, and the other keys keep theirs
  IniFile changed = ini;
  // Set works on a copy, as `ini` is still needed for the comparison below.
  changed.Set("Main", "rcp_bias", "17");
  const IniFile again = IniFile::FromText(changed.Text());
  // The fallback 0 differs from 17, so a key lost in writing is noticed as well as a changed one.
  if (again.ReadInt("Main", "rcp_bias", 0) != 17) __builtin_trap();
  // Both sides are optional values, so a key absent before must also be absent after.
  if (again.Value("Main", "WorldType") != ini.Value("Main", "WorldType")) __builtin_trap();

  const std::string path = fuzz::ScratchFolder() + "WorldOptions.ini";
  // The temporary stream closes at the end of this statement, so the whole input is in the file
  // before the load opens it.
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(text.data(), text.size());
  SetDefaultWorldOptions(settings.WorldOptions);
  settings.OptionsFile = path;
  fuzz::ExpectSoundAnswer(path, [&settings] { LoadWorldOptions(settings); });
  testing::RecordingWindow window;
  // The listing runs even after a refused load, on whatever the load left in `settings`.
  PrintWorldOptions(settings, window);
  return 0;
}
