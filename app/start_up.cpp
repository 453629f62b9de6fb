#include "app/commands.h"
#include "app/run_control.h"
#include "platform/random.h"
#include "settings/world_options.h"

namespace ravlox {

void StartUp(const std::string& options_folder) {
  SeedProcessRandomFromClock();
  SetDefaultWorldOptions();
  SetOptionsFolder(options_folder);
  LoadWorldOptions();
  StopRequested = true;
}

}  // namespace ravlox
