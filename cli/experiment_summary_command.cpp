// ravlox-cli experiment summary DIR [--out FILE.tsv]: means and 95 % intervals per
// condition and generation, on stdout or into the file.

#include <cstdio>

#include "cli/command_line.h"
#include "experiment/experiment_summary.h"
#include "platform/files.h"

namespace ravlox::cli {
namespace {

int ExperimentSummaryCommand(Arguments& args, const CommonOptions&) {
  const auto out = args.TakeValue("--out");
  const auto dir = args.TakePositional();
  args.ExpectNoMore();
  if (!dir) throw UsageError("the experiment folder is required");
  const Experiment experiment = OpenExperiment(*dir);
  const std::string text = SummaryText(experiment, SummariseExperiment(experiment));
  if (out) {
    WriteFileAtomically(*out, text);
  } else {
    std::fwrite(text.data(), 1, text.size(), stdout);
  }
  return 0;
}

const CommandRegistration registration("experiment summary", "DIR [--out FILE.tsv]",
                                       ExperimentSummaryCommand);

}  // namespace
}  // namespace ravlox::cli
