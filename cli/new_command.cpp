// ravlox-cli new --name NAME --file PATH: New Run with these answers to its dialogs.

#include <cstdio>
#include <filesystem>

#include "app/commands.h"
#include "cli/command_line.h"
#include "cli/console_window.h"

namespace ravlox::cli {
namespace {

int NewCommand(Arguments& args, const CommonOptions& common) {
  auto name = args.TakeValue("--name");
  auto file = args.TakeValue("--file");
  args.ExpectNoMore();
  if (!name) throw UsageError("--name is required");
  if (!file) throw UsageError("--file is required");
  ConsoleWindow window;
  window.verbose = common.verbose;
  window.input_answer = *name;
  window.dialog_answer = std::filesystem::absolute(*file).lexically_normal().string();
  if (name->empty()) {
    std::fprintf(stderr, "No population name given; nothing was created.\n");
    return 1;
  }
  return NewRunCommand(window) ? 0 : 1;
}

const CommandRegistration registration("new", "--name NAME --file PATH", NewCommand);

}  // namespace
}  // namespace ravlox::cli
