// ravlox-cli new --name NAME --file PATH: New Run with these answers to its dialogs.

#include <cstdio>
#include <filesystem>
#include <optional>

#include "app/commands.h"
#include "cli/registry.h"
#include "cli/support/command_line.h"
#include "cli/support/console_window.h"

namespace ravlox::cli {
namespace {

struct {
  std::optional<std::string> name;
  std::optional<std::string> file;
} values;

void Declare(CLI::App& command) {
  AddText(command, "--name", values.name, "NAME",
          "the population's name, which names its statistics and genotype files (required)");
  AddText(command, "--file", values.file, "PATH",
          "the population file to create, PATH.npf; its folder holds the rest (required)");
}

int Run(RunContext& context, const CommonOptions& common) {
  if (!values.name) throw UsageError("--name is required");
  if (!values.file) throw UsageError("--file is required");
  ConsoleWindow window;
  window.verbose = common.verbose;
  window.input_answer = *values.name;
  window.dialog_answer = std::filesystem::absolute(*values.file).lexically_normal().string();
  if (values.name->empty()) {
    std::fprintf(stderr, "No population name given; nothing was created.\n");
    return 1;
  }
  return NewRunCommand(context, window) ? 0 : 1;
}

const CommandRegistration registration(
    {"new", "--name NAME --file PATH",
     "New Run: create a population, its statistics file and its genotype files", Declare, Run,
     kAllCommonOptions});

}  // namespace
}  // namespace ravlox::cli
