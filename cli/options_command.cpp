// ravlox-cli options [--keys]: the "Current World Options" listing, one line each; or the
// stored settings' keys, one row each, with what each allows.

#include <cstdio>
#include <string>

#include "cli/registry.h"
#include "cli/support/command_line.h"
#include "cli/support/console_window.h"
#include "settings/stored_settings.h"
#include "settings/world_options.h"

namespace ravlox::cli {
namespace {

struct {
  bool keys = false;
} values;

void Declare(CLI::App& command) {
  command.add_flag("--keys", values.keys,
                   "print the stored settings instead, one row per key, tab-separated: key, "
                   "type, unit, allowed, default, meaning");
}

// What --set, experiment files and settings files name: one row per key.
void PrintKeys() {
  std::string text = "key\ttype\tunit\tallowed\tdefault\tmeaning\n";
  for (const StoredSetting& s : StoredSettings()) {
    text += std::string(s.key) + "\t" + s.Type() + "\t" + s.unit + "\t" + s.Allowed() + "\t" +
            s.DefaultValue() + "\t" + s.meaning + "\n";
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
}

int Run(RunContext& context, const CommonOptions&) {
  if (values.keys) {
    PrintKeys();
    return 0;
  }
  ConsoleWindow window;
  PrintWorldOptions(context.Settings, window);
  return 0;
}

const CommandRegistration registration(
    {"options", "[--keys]",
     "print the \"Current World Options\" listing, or with --keys the stored settings' keys",
     Declare, Run, kSettingsOptions});

}  // namespace
}  // namespace ravlox::cli
