// ravlox-cli lineage FILE.npf --animat N [--generation G] [--format text|dot] [--depth K]:
// the line of descent of an animat back through its first parents, or its family tree.

#include <cstdio>
#include <optional>
#include <string>

#include "app/lineage.h"
#include "app/replay_record.h"
#include "cli/command_line.h"
#include "cli/registry.h"
#include "platform/files.h"

namespace ravlox::cli {
namespace {

struct {
  std::optional<std::string> file;
  std::optional<long> animat;
  std::optional<long> generation;
  std::optional<long> depth;
  std::optional<std::string> format;
} values;

void Declare(CLI::App& command) {
  AddText(command, "FILE.npf", values.file, "", "the population file");
  AddWholeNumber(command, "--animat", values.animat, 1, 240, "the animat (required)");
  AddWholeNumber(command, "--generation", values.generation, 0, 2147483647L,
                 "the animat's generation (default: the newest in the lineage file)");
  AddText(command, "--format", values.format, "text|dot",
          "text: one line per ancestor back to generation 0; dot: the family tree for "
          "Graphviz (default: text)");
  AddWholeNumber(command, "--depth", values.depth, 1, 1000,
                 "generations of the family tree with --format dot (default: 5)");
}

int Run(RunContext&, const CommonOptions&) {
  if (!values.file) throw UsageError("the population file is required");
  if (!values.animat) throw UsageError("--animat N is required");
  const std::string format = values.format.value_or("text");
  if (format != "text" && format != "dot") throw UsageError("--format is text or dot");
  const std::string& file = *values.file;
  const std::optional<long>& generation = values.generation;
  const std::optional<long>& depth = values.depth;

  const std::string path = LineageFileOf(file);
  if (!FileExists(path)) throw FileError(path, "does not exist: the population has not bred yet");
  LineageIndex index(ReadLineageFile(path, NewestLineageGeneration(file)));
  // the last evaluated generation's scores, which name every animat, not only parents
  const std::string replay = ReplayRecordFile(file);
  if (FileExists(replay)) {
    const ReplayRecord record = ReadReplayRecord(replay);
    for (int n = 1; n <= 240; ++n)
      index.AddScores(record.generation, n, record.food[static_cast<std::size_t>(n)],
                      record.bumps[static_cast<std::size_t>(n)]);
  }
  const int g = generation ? static_cast<int>(*generation) : index.LastGeneration();
  if (g > index.LastGeneration()) {
    throw FileError(path, "has no generation " + std::to_string(g) + " (the last is " +
                              std::to_string(index.LastGeneration()) + ")");
  }
  const int n = static_cast<int>(*values.animat);
  if (format == "dot") {
    const std::string dot = FamilyTreeDot(index, g, n, static_cast<int>(depth.value_or(5)));
    std::fwrite(dot.data(), 1, dot.size(), stdout);
    return 0;
  }
  std::printf("generation\tanimat\tfood\tbumps\n");
  for (const Ancestor& a : LineOfDescent(index, g, n)) {
    if (a.scores) {
      std::printf("%d\t%d\t%lld\t%lld\n", a.generation, a.animat, a.scores->first,
                  a.scores->second);
    } else {
      std::printf("%d\t%d\t\t\n", a.generation, a.animat);
    }
  }
  return 0;
}

const CommandRegistration registration(
    {"lineage", "FILE.npf --animat N [--generation G] [--format text|dot] [--depth K]",
     "print an animat's line of descent through its first parents, or its family tree", Declare,
     Run});

}  // namespace
}  // namespace ravlox::cli
