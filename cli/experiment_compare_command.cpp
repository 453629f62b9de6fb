// ravlox-cli experiment compare DIR [--measure M] [--generation G] [--out FILE.tsv]: the
// tests between the conditions of an experiment, on stdout or into the file.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "cli/command.h"
#include "cli/support/command_line.h"
#include "experiment/experiment_compare.h"

namespace ravlox::cli {
namespace {

// CLI11 fills values_ through the references handed over in Declare, and Run reads them
// afterwards, so the command object has to outlive the parsing.
class ExperimentCompareCommand final : public Command {
 public:
  using Command::Command;
  void Declare(CLI::App& command) override;
  int Run(RunContext& context, const CommonOptions& common) override;

 private:
  struct {
    std::optional<std::string> dir;
    std::optional<std::string> measure;
    std::optional<long> generation;
    std::optional<std::string> out;
  } values_;
};

// Joins kMeasureNames with commas for both the help and the error text, so that a measure added to
// the table shows up in each without a change here.
std::string MeasureList() {
  std::string list;
  for (const char* name : kMeasureNames) list += (list.empty() ? "" : ", ") + std::string(name);
  return list;
}

void ExperimentCompareCommand::Declare(CLI::App& command) {
  AddText(command, "DIR", values_.dir, "", "the experiment folder");
  AddText(command, "--measure", values_.measure, "M",
          "the measure of the table to compare: " + MeasureList() + " (default: max_food)");
  // The upper limit is the largest 32-bit int, which is what lets Run narrow the long to int
  // without losing anything.
  AddWholeNumber(command, "--generation", values_.generation, 0, 2147483647L,
                 "the generation to compare (default: the last that every run has completed)");
  AddText(command, "--out", values_.out, "FILE.tsv",
          "write the comparison into this file (default: stdout)");
}

int ExperimentCompareCommand::Run(RunContext&, const CommonOptions&) {
  if (!values_.dir) throw UsageError("the experiment folder is required");
  // A negative index means the name is unknown. The message below dereferences values_.measure,
  // which relies on the default max_food being a known name; if that measure is renamed, change
  // the default and the help text too.
  const int measure = MeasureIndex(values_.measure.value_or("max_food"));
  if (measure < 0) {
    throw UsageError("--measure " + *values_.measure + " is no measure of the table (" +
                     MeasureList() + ")");
  }
  const Experiment experiment = OpenExperiment(*values_.dir);
  const std::vector<TableRow> table = ReadExperimentTable(experiment);
  int generation = 0;
  if (values_.generation) {
    generation = static_cast<int>(*values_.generation);
    // For a named generation it is enough that some run has completed it. The default further down
    // asks for more: a generation that every run has reached.
    if (!SomeRunHas(table, generation)) {
      // A runtime_error and not a UsageError, because the command line is well formed and it is
      // the state of the runs that does not allow the comparison.
      throw std::runtime_error("experiment compare: no run of " + experiment.folder +
                               " has completed generation " + std::to_string(generation));
    }
  } else if (const auto common = LastCommonGeneration(experiment, table)) {
    // No --generation was given, so the latest generation shared by all runs is used. With runs at
    // 5, 3 and 4 that is 3.
    generation = *common;
  } else {
    throw std::runtime_error("experiment compare: some run of " + experiment.folder +
                             " has completed no generation yet; name one with --generation");
  }
  const std::string text =
      CompareText(experiment, table, static_cast<std::size_t>(measure), generation);
  // The whole text is built before the output is opened, so an error in reading or comparing
  // leaves an existing --out file as it was.
  WriteOutput(values_.out, text);
  return 0;
}

}  // namespace

std::unique_ptr<Command> MakeExperimentCompareCommand() {
  return std::make_unique<ExperimentCompareCommand>(CommandInfo{
      "experiment compare", "DIR [--measure M] [--generation G] [--out FILE.tsv]",
      "test every pair of conditions at one generation (Mann-Whitney, Welch, A12, Holm; with "
      "two varied keys the simple effects and the aligned rank interaction)"});
}

}  // namespace ravlox::cli
