// ravlox-cli options: the "Current World Options" listing, one line each.

#include "cli/command_line.h"
#include "cli/console_window.h"
#include "cli/registry.h"
#include "settings/world_options.h"

namespace ravlox::cli {
namespace {

void Declare(CLI::App&) {}

int Run(RunContext& context, const CommonOptions&) {
  ConsoleWindow window;
  PrintWorldOptions(context.Settings, window);
  return 0;
}

const CommandRegistration registration({"options", "",
                                        "print the \"Current World Options\" listing", Declare,
                                        Run});

}  // namespace
}  // namespace ravlox::cli
