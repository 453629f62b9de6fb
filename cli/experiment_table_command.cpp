// ravlox-cli experiment table DIR [--out FILE.tsv]: one row per run and generation with the
// measures of its animats' scores, on stdout or into the file.

#include <optional>
#include <string>

#include "cli/registry.h"
#include "cli/support/command_line.h"
#include "experiment/experiment_table.h"

namespace ravlox::cli {
namespace {

struct {
  std::optional<std::string> dir;
  std::optional<std::string> out;
} values;

void Declare(CLI::App& command) {
  AddText(command, "DIR", values.dir, "", "the experiment folder");
  AddText(command, "--out", values.out, "FILE.tsv",
          "write the table into this file (default: stdout)");
}

int Run(RunContext&, const CommonOptions&) {
  if (!values.dir) throw UsageError("the experiment folder is required");
  const Experiment experiment = OpenExperiment(*values.dir);
  const std::string text = TableText(experiment, ReadExperimentTable(experiment));
  WriteOutput(values.out, text);
  return 0;
}

const CommandRegistration registration(
    {"experiment table", "DIR [--out FILE.tsv]",
     "print one row per run and generation: its varied values and the measures of its "
     "animats' food and bumps",
     Declare, Run});

}  // namespace
}  // namespace ravlox::cli
