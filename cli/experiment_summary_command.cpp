// ravlox-cli experiment summary DIR [--out FILE.tsv]: means, 95 % intervals, medians and
// quartiles over the runs per condition and generation, on stdout or into the file.

#include <optional>
#include <string>

#include "cli/registry.h"
#include "cli/support/command_line.h"
#include "experiment/experiment_summary.h"

namespace ravlox::cli {
namespace {

struct {
  std::optional<std::string> dir;
  std::optional<std::string> out;
} values;

void Declare(CLI::App& command) {
  AddText(command, "DIR", values.dir, "", "the experiment folder");
  AddText(command, "--out", values.out, "FILE.tsv",
          "write the summary into this file (default: stdout)");
}

int Run(RunContext&, const CommonOptions&) {
  if (!values.dir) throw UsageError("the experiment folder is required");
  const Experiment experiment = OpenExperiment(*values.dir);
  const std::string text = SummaryText(experiment, SummariseExperiment(experiment));
  WriteOutput(values.out, text);
  return 0;
}

const CommandRegistration registration(
    {"experiment summary", "DIR [--out FILE.tsv]",
     "print the mean, standard deviation, 95 % interval, median and quartiles per condition "
     "and generation",
     Declare, Run});

}  // namespace
}  // namespace ravlox::cli
