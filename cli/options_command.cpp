// ravlox-cli options: the "Current World Options" listing, one line each.

#include "cli/command_line.h"
#include "cli/console_window.h"
#include "settings/world_options.h"

namespace ravlox::cli {
namespace {

int OptionsCommand(Arguments& args, const CommonOptions&) {
  args.ExpectNoMore();
  ConsoleWindow window;
  PrintWorldOptions(window);
  return 0;
}

const CommandRegistration registration("options", "", OptionsCommand);

}  // namespace
}  // namespace ravlox::cli
