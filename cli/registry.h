#pragma once
// The commands of ravlox-cli. Each command is one file, NAME_command.cpp, that registers
// itself with a static CommandRegistration; main.cpp makes a CLI11 subcommand of each.
//
// The form of a command file:
//
//   namespace ravlox::cli {
//   namespace {
//   struct {                                  // the command's values, filled by the parse
//     std::optional<std::string> file;
//     std::optional<long> animat;
//   } values;
//
//   void Declare(CLI::App& command) {         // every option, with its help text
//     AddText(command, "FILE.npf", values.file, "", "the population file");
//     AddWholeNumber(command, "--animat", values.animat, 1, 240, "the animat");
//   }
//
//   int Run(RunContext& context, const CommonOptions& common) {  // after the common options
//     if (!values.file) throw UsageError("no population file given");
//     ...
//     return 0;                               // the exit code
//   }
//
//   const CommandRegistration registration({"name", "FILE.npf --animat N",
//                                           "what the command does, one line", Declare, Run,
//                                           kSettingsOptions});  // the common options it uses
//   }  // namespace
//   }  // namespace ravlox::cli
//
// Required values are checked in Run, so each keeps its own message; a UsageError there
// prints the message with the command's usage line and exits with 2. A command takes only
// the common options it names (none when it names none); the settings are read from the
// settings file only for a command that takes --options.

#include <CLI/App.hpp>
#include <vector>

#include "app/run_context.h"
#include "cli/support/command_line.h"

namespace ravlox::cli {

struct Command {
  const char* name;
  const char* usage;    // the arguments after the name, for the usage lines
  const char* summary;  // what the command does, for the help
  void (*declare)(CLI::App& command);
  int (*run)(RunContext& context, const CommonOptions& common);
  unsigned common_options = 0;  // the CommonOption flags of those it uses
};

std::vector<Command>& Commands();

struct CommandRegistration {
  explicit CommandRegistration(const Command& command) { Commands().push_back(command); }
};

}  // namespace ravlox::cli
