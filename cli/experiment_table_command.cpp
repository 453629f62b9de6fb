// ravlox-cli experiment table DIR [--out FILE.tsv]: one row per run and generation with the
// measures of its animats' scores, on stdout or into the file.

#include <memory>
#include <optional>
#include <string>

#include "cli/command.h"
#include "cli/support/command_line.h"
#include "experiment/experiment_table.h"

namespace ravlox::cli {
namespace {

// Turns an experiment folder into a text table of its runs. Declare ties the arguments to values_
// before Main parses the line; Run then opens the experiment, reads its rows, formats them and
// passes the text to WriteOutput.
class ExperimentTableCommand final : public Command {
 public:
  using Command::Command;
  void Declare(CLI::App& command) override;
  int Run(RunContext& context, const CommonOptions& common) override;

 private:
  struct {
    std::optional<std::string> dir;
    std::optional<std::string> out;
  } values_;
};

void ExperimentTableCommand::Declare(CLI::App& command) {
  AddText(command, "DIR", values_.dir, "", "the experiment folder");
  AddText(command, "--out", values_.out, "FILE.tsv",
          "write the table into this file (default: stdout)");
}

int ExperimentTableCommand::Run(RunContext&, const CommonOptions&) {
  if (!values_.dir) throw UsageError("the experiment folder is required");
  const Experiment experiment = OpenExperiment(*values_.dir);
  // Reading and formatting finish before any output starts, so a run that cannot be read leaves no
  // half-written table.
  const std::string text = TableText(experiment, ReadExperimentTable(experiment));
  WriteOutput(values_.out, text);
  return 0;
}

}  // namespace

std::unique_ptr<Command> MakeExperimentTableCommand() {
  // Main splits this name at its first space: "experiment" becomes the group and "table" the
  // subcommand within it, so the space must stay.
  return std::make_unique<ExperimentTableCommand>(
      CommandInfo{"experiment table", "DIR [--out FILE.tsv]",
                  "print one row per run and generation: its varied values and the measures of its "
                  "animats' food and bumps"});
}

}  // namespace ravlox::cli
