#pragma once
// The folder of the last population made or opened, kept across program starts so that
// the file dialogs start there: in a state file beside the settings file, never in it,
// as it is no setting.

#include <string>

namespace ravlox {
struct SettingsRecord;
}

namespace ravlox::gui {

// The state file, "State.ini" in the settings file's folder.
std::string StateFile(const SettingsRecord& settings);
// The folder kept, or empty when none is kept or the state file cannot be read.
std::string ReadRecentFolder(const SettingsRecord& settings);
// Keeps `folder`; a state file that cannot be written keeps the one before, unsaid, as
// only the dialogs' starting place is lost.
void KeepRecentFolder(const SettingsRecord& settings, const std::string& folder);

}  // namespace ravlox::gui
