// ravlox-cli experiment compare DIR [--measure M] [--generation G] [--out FILE.tsv]: the
// tests between the conditions of an experiment, on stdout or into the file.

#include <optional>
#include <stdexcept>
#include <string>

#include "cli/registry.h"
#include "cli/support/command_line.h"
#include "experiment/experiment_compare.h"

namespace ravlox::cli {
namespace {

struct {
  std::optional<std::string> dir;
  std::optional<std::string> measure;
  std::optional<long> generation;
  std::optional<std::string> out;
} values;

std::string MeasureList() {
  std::string list;
  for (const char* name : kMeasureNames) list += (list.empty() ? "" : ", ") + std::string(name);
  return list;
}

void Declare(CLI::App& command) {
  AddText(command, "DIR", values.dir, "", "the experiment folder");
  AddText(command, "--measure", values.measure, "M",
          "the measure of the table to compare: " + MeasureList() + " (default: max_food)");
  AddWholeNumber(command, "--generation", values.generation, 0, 2147483647L,
                 "the generation to compare (default: the last that every run has completed)");
  AddText(command, "--out", values.out, "FILE.tsv",
          "write the comparison into this file (default: stdout)");
}

int Run(RunContext&, const CommonOptions&) {
  if (!values.dir) throw UsageError("the experiment folder is required");
  const int measure = MeasureIndex(values.measure.value_or("max_food"));
  if (measure < 0) {
    throw UsageError("--measure " + *values.measure + " is no measure of the table (" +
                     MeasureList() + ")");
  }
  const Experiment experiment = OpenExperiment(*values.dir);
  const std::vector<TableRow> table = ReadExperimentTable(experiment);
  int generation = 0;
  if (values.generation) {
    generation = static_cast<int>(*values.generation);
    if (!SomeRunHas(table, generation)) {
      throw std::runtime_error("experiment compare: no run of " + experiment.folder +
                               " has completed generation " + std::to_string(generation));
    }
  } else if (const auto common = LastCommonGeneration(experiment, table)) {
    generation = *common;
  } else {
    throw std::runtime_error("experiment compare: some run of " + experiment.folder +
                             " has completed no generation yet; name one with --generation");
  }
  const std::string text =
      CompareText(experiment, table, static_cast<std::size_t>(measure), generation);
  WriteOutput(values.out, text);
  return 0;
}

const CommandRegistration registration(
    {"experiment compare", "DIR [--measure M] [--generation G] [--out FILE.tsv]",
     "test every pair of conditions at one generation (Mann-Whitney, Welch, A12, Holm; with "
     "two varied keys the simple effects and the aligned rank interaction)",
     Declare, Run});

}  // namespace
}  // namespace ravlox::cli
