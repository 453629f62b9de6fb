// ravlox-cli options [--keys]: the "Current World Options" listing, one line each; or the
// stored settings' keys, one row each, with what each allows.

#include <cstdio>
#include <memory>
#include <string>

#include "cli/command.h"
#include "cli/support/command_line.h"
#include "cli/support/console_window.h"
#include "settings/stored_settings.h"
#include "settings/world_options.h"

namespace ravlox::cli {
namespace {

class OptionsCommand final : public Command {
 public:
  using Command::Command;
  void Declare(CLI::App& command) override;
  int Run(RunContext& context, const CommonOptions& common) override;

 private:
  struct {
    bool keys = false;
  } values_;
};

void OptionsCommand::Declare(CLI::App& command) {
  command.add_flag("--keys", values_.keys,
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

int OptionsCommand::Run(RunContext& context, const CommonOptions&) {
  if (values_.keys) {
    PrintKeys();
    return 0;
  }
  ConsoleWindow window;
  PrintWorldOptions(context.Settings, window);
  return 0;
}

}  // namespace

std::unique_ptr<Command> MakeOptionsCommand() {
  return std::make_unique<OptionsCommand>(CommandInfo{
      "options", "[--keys]",
      "print the \"Current World Options\" listing, or with --keys the stored settings' keys",
      kSettingsOptions});
}

}  // namespace ravlox::cli
