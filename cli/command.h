#pragma once
// The commands of ravlox-cli. Each command is one file, NAME_command.cpp, with a class that
// owns its options' values and a function that makes it; main.cpp lists those functions in
// the order of the help and makes a CLI11 subcommand of each command.
//
// The form of a command file:
//
//   namespace ravlox::cli {
//   namespace {
//   class NameCommand final : public Command {
//    public:
//     using Command::Command;
//     void Declare(CLI::App& command) override;
//     int Run(RunContext& context, const CommonOptions& common) override;
//
//    private:
//     struct {                                // the command's values, filled by the parse
//       std::optional<std::string> file;
//       std::optional<long> animat;
//     } values_;
//   };
//
//   void NameCommand::Declare(CLI::App& command) {  // every option, with its help text
//     AddText(command, "FILE.npf", values_.file, "", "the population file");
//     AddWholeNumber(command, "--animat", values_.animat, 1, 240, "the animat");
//   }
//
//   int NameCommand::Run(RunContext& context, const CommonOptions& common) {
//     if (!values_.file) throw UsageError("no population file given");
//     ...
//     return 0;                               // the exit code
//   }
//   }  // namespace
//
//   std::unique_ptr<Command> MakeNameCommand() {
//     return std::make_unique<NameCommand>(CommandInfo{
//         "name", "FILE.npf --animat N", "what the command does, one line",
//         kSettingsOptions});                 // the common options it uses
//   }
//   }  // namespace ravlox::cli
//
// Required values are checked in Run, so each keeps its own message; a UsageError there
// prints the message with the command's usage line and exits with 2. A command takes only
// the common options it names (none when it names none); the settings are read from the
// settings file only for a command that takes --options.

#include <CLI/App.hpp>
#include <memory>

#include "app/run_context.h"
#include "cli/support/command_line.h"

namespace ravlox::cli {

// What the help and the usage lines say of a command, and the common options it takes.
struct CommandInfo {
  const char* name;             // "run", or "experiment run" for a command of a group
  const char* usage;            // the arguments after the name, for the usage lines
  const char* summary;          // what the command does, for the help
  unsigned common_options = 0;  // the CommonOption flags of those it uses
};

class Command {
 public:
  explicit Command(const CommandInfo& about) : info(about) {}
  virtual ~Command() = default;
  Command(const Command&) = delete;
  Command& operator=(const Command&) = delete;

  // Declares every option with its help text, each bound to a value of this command.
  virtual void Declare(CLI::App& command) = 0;
  // After the parse and the common options; returns the exit code.
  virtual int Run(RunContext& context, const CommonOptions& common) = 0;

  const CommandInfo info;
};

std::unique_ptr<Command> MakeNewCommand();
std::unique_ptr<Command> MakeRunCommand();
std::unique_ptr<Command> MakeOptionsCommand();
std::unique_ptr<Command> MakeWorldCommand();
std::unique_ptr<Command> MakeBrainCommand();
std::unique_ptr<Command> MakeReplayCommand();
std::unique_ptr<Command> MakeLineageCommand();
std::unique_ptr<Command> MakePlotCommand();
std::unique_ptr<Command> MakeExperimentCreateCommand();
std::unique_ptr<Command> MakeExperimentRunCommand();
std::unique_ptr<Command> MakeExperimentStatusCommand();
std::unique_ptr<Command> MakeExperimentSummaryCommand();
std::unique_ptr<Command> MakeExperimentTableCommand();
std::unique_ptr<Command> MakeExperimentCompareCommand();
std::unique_ptr<Command> MakeExperimentPlotCommand();
std::unique_ptr<Command> MakeExperimentReportCommand();
std::unique_ptr<Command> MakeExperimentTaskCommand();
std::unique_ptr<Command> MakeExperimentSubmitCommand();

}  // namespace ravlox::cli
