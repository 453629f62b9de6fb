// ravlox-cli experiment summary DIR [--out FILE.tsv]: means, 95 % intervals, medians and
// quartiles over the runs per condition and generation, on stdout or into the file.

#include <memory>
#include <optional>
#include <string>

#include "cli/command.h"
#include "cli/support/command_line.h"
#include "experiment/experiment_summary.h"

namespace ravlox::cli {
namespace {

// Turns an experiment folder into a text of statistics. Main calls Declare before parsing, which
// ties DIR and --out to values_, and calls Run once parsing is done, so Run finds the answers
// there. Run opens the experiment, summarises it, formats the result and hands the text to
// WriteOutput.
class ExperimentSummaryCommand final : public Command {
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

void ExperimentSummaryCommand::Declare(CLI::App& command) {
  AddText(command, "DIR", values_.dir, "", "the experiment folder");
  AddText(command, "--out", values_.out, "FILE.tsv",
          "write the summary into this file (default: stdout)");
}

int ExperimentSummaryCommand::Run(RunContext&, const CommonOptions&) {
  // Main answers a UsageError with the usage line and exit code 2; other exceptions end with code
  // 1.
  if (!values_.dir) throw UsageError("the experiment folder is required");
  const Experiment experiment = OpenExperiment(*values_.dir);
  // The whole text exists before WriteOutput is called, so an error while summarising leaves the
  // output file untouched.
  const std::string text = SummaryText(experiment, SummariseExperiment(experiment));
  WriteOutput(values_.out, text);
  return 0;
}

}  // namespace

std::unique_ptr<Command> MakeExperimentSummaryCommand() {
  return std::make_unique<ExperimentSummaryCommand>(CommandInfo{
      "experiment summary", "DIR [--out FILE.tsv]",
      "print the mean, standard deviation, 95 % interval, median and quartiles per condition "
      "and generation"});
}

}  // namespace ravlox::cli
