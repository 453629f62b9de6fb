// ravlox-cli new --name NAME --file PATH: New Run with these answers to its dialogs.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/commands.h"
#include "cli/command.h"
#include "cli/support/command_line.h"
#include "cli/support/console_window.h"

namespace ravlox::cli {
namespace {

// Creates a population by running the window's New Run command with its dialogs answered in
// advance. Declare ties --name and --file to values_; Run puts them into a ConsoleWindow as the
// input and file answers, then calls NewRunCommand and turns its result into the exit code.
class NewCommand final : public Command {
 public:
  using Command::Command;
  void Declare(CLI::App& command) override;
  int Run(RunContext& context, const CommonOptions& common) override;

 private:
  struct {
    std::optional<std::string> name;
    std::optional<std::string> file;
  } values_;
};

void NewCommand::Declare(CLI::App& command) {
  AddText(command, "--name", values_.name, "NAME",
          "the population's name, which names its statistics and genotype files (required)");
  AddText(command, "--file", values_.file, "PATH",
          "the population file to create, PATH.npf; its folder holds the rest (required)");
}

int NewCommand::Run(RunContext& context, const CommonOptions& common) {
  if (!values_.name) throw UsageError("--name is required");
  if (!values_.file) throw UsageError("--file is required");
  ConsoleWindow window;
  window.verbose = common.verbose;
  window.input_answer = *values_.name;
  // Made absolute and tidied: from /data, "a/../b.npf" becomes "/data/b.npf".
  window.dialog_answer = std::filesystem::absolute(*values_.file).lexically_normal().string();
  // An empty name (--name "") passes the check for a missing option, so it is stopped here, before
  // NewRunCommand is called.
  if (values_.name->empty()) {
    std::fprintf(stderr, "No population name given; nothing was created.\n");
    return 1;
  }
  return NewRunCommand(context, window) ? 0 : 1;
}

}  // namespace

std::unique_ptr<Command> MakeNewCommand() {
  // Main applies the settings and the seed before Run, so NewRunCommand starts with both in the
  // context.
  return std::make_unique<NewCommand>(
      CommandInfo{"new", "--name NAME --file PATH",
                  "New Run: create a population, its statistics file and its genotype files",
                  kAllCommonOptions});
}

}  // namespace ravlox::cli
