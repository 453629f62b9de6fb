/*
 * Fills an options record from a settings file in two stages: first the file as a whole is
 * accepted or refused, then each stored key is found, checked and set. No key falls back to a
 * default, so a run never starts on a setting its file leaves out.
 */
#include "experiment/run_settings.h"

#include "platform/files.h"
#include "settings/ini_file.h"
#include "settings/stored_settings.h"

namespace ravlox {

void LoadRunSettings(const std::string& path, WorldOptionsRecord& options) {
  // a FIFO or a device would block the read or never end
  if (!RegularFileExists(path)) {
    throw FileError(path, FileExists(path) || FolderExists(path)
                              ? "is not a regular file, so it is no run's settings file"
                              : "is missing");
  }
  const std::string text = ReadWholeFile(path);
  if (text.empty()) throw FileError(path, "is empty: it holds none of the run's settings");
  if (text.find('\0') != std::string::npos)
    throw FileError(path, "holds NUL characters, so it is not text");
  const IniFile ini = IniFile::FromText(text);
  // A file refused above leaves the caller's record untouched, but a refusal in the loop leaves
  // defaults with the earlier keys already set, so `options` is usable only after a normal return.
  SetDefaultWorldOptions(options);
  for (const StoredSetting& setting : StoredSettings()) {
    const auto value = ini.Value("Main", setting.key);
    if (!value) throw FileError(path, std::string("has no key ") + setting.key + " in [Main]");
    // the key without effect is written with the others and read as any number
    const auto problem =
        *setting.not_settable
            ? (ParseIniInt(*value)
                   ? std::nullopt
                   : std::optional<std::string>("\"" + *value + "\" is not a whole number"))
            : StoredValueProblem(setting, *value);
    if (problem) throw FileError(path, std::string("key ") + setting.key + ": " + *problem);
    SetStoredValue(options, setting.key, *value);
  }
}

}  // namespace ravlox
