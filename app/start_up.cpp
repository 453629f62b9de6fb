/*
 * Readies a context for its first command: default options go in before the stored ones are
 * loaded, and the run stays stopped.
 */
#include "app/commands.h"
#include "app/run_context.h"
#include "platform/random.h"
#include "settings/world_options.h"

namespace ravlox {

void StartUp(RunContext& context, const std::string& options_folder) {
  SeedRandomFromClock(context.RunRandom);
  SetDefaultWorldOptions(context.Settings.WorldOptions);
  SetOptionsFolder(context.Settings, options_folder);
  LoadWorldOptions(context.Settings);
  context.RunControl.StopRequested = true;
}

}  // namespace ravlox
