// ravlox-cli lineage FILE.npf --animat N|best [--generation G] [--format text|dot] [--depth K]:
// the line of descent of an animat back through its first parents, or its family tree.

#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/animat_choice.h"
#include "app/lineage.h"
#include "app/replay_record.h"
#include "app/scores_file.h"
#include "brain/animat_record.h"
#include "cli/command.h"
#include "cli/support/command_line.h"
#include "platform/files.h"

namespace ravlox::cli {
namespace {

// Traces an animat's ancestry from the lineage file beside a population file. Run loads that file
// into an index, adds scores from the replay record and, for "best", from the scores file, then
// settles the generation and the animat. The scores must be in the index before the best can be
// picked. The result goes to stdout as a table of ancestors or as a Graphviz tree, while the line
// naming the chosen best goes to stderr.
class LineageCommand final : public Command {
 public:
  using Command::Command;
  void Declare(CLI::App& command) override;
  int Run(RunContext& context, const CommonOptions& common) override;

 private:
  struct {
    std::optional<std::string> file;
    // Kept as text because it holds either a number or the word "best"; Run tells them apart.
    std::optional<std::string> animat;
    std::optional<long> generation;
    std::optional<long> depth;
    std::optional<std::string> format;
  } values_;
};

void LineageCommand::Declare(CLI::App& command) {
  AddText(command, "FILE.npf", values_.file, "", "the population file");
  AddText(command, "--animat", values_.animat, "N|best",
          "the animat, 1..240, or the best of its generation (highest food, the lower number "
          "on a tie) (required)");
  // The upper limit is the largest 32-bit int, so the cast to int in Run loses nothing.
  AddWholeNumber(command, "--generation", values_.generation, 0, 2147483647L,
                 "the animat's generation (default: the newest in the lineage file; with "
                 "--animat best, the last evaluated one)");
  AddText(command, "--format", values_.format, "text|dot",
          "text: one line per ancestor back to generation 0; dot: the family tree for "
          "Graphviz (default: text)");
  AddWholeNumber(command, "--depth", values_.depth, 1, 1000,
                 "generations of the family tree with --format dot (default: 5)");
}

int LineageCommand::Run(RunContext&, const CommonOptions&) {
  if (!values_.file) throw UsageError("the population file is required");
  if (!values_.animat) throw UsageError("--animat N is required");
  const std::string format = values_.format.value_or("text");
  // Checked before a file is opened, so a mistyped format is reported as a usage error even when
  // the files are missing too.
  if (format != "text" && format != "dot") throw UsageError("--format is text or dot");
  const std::string& file = *values_.file;
  const std::optional<long>& generation = values_.generation;
  const std::optional<long>& depth = values_.depth;

  const std::string path = LineageFileOf(file);
  if (!FileExists(path)) throw FileError(path, "does not exist: the population has not bred yet");
  const bool best = *values_.animat == "best";
  // For "best" the 0 only holds the place until the search below sets n; animats count from 1.
  const int wanted = best ? 0 : ParseAnimatOption(*values_.animat, "--animat");
  LineageIndex index(ReadLineageFile(path, NewestLineageGeneration(file)));
  // the last evaluated generation's scores, which name every animat, not only parents
  std::optional<int> evaluated;
  const std::string replay = ReplayRecordFile(file);
  if (FileExists(replay)) {
    const ReplayRecord record = ReadReplayRecord(replay);
    evaluated = record.generation;
    // The record's arrays are indexed by the animat's number itself, so element 0 is not read
    // here.
    for (int n = 1; n <= kAnimats; ++n)
      index.AddScores(record.generation, n, record.food[static_cast<std::size_t>(n)],
                      record.bumps[static_cast<std::size_t>(n)]);
  }
  // and an experiment run's scores of every generation
  const std::string scores = ChangeExtension(file, ".scores.tsv");
  // Read only for "best", which may ask for a generation older than the replay record's; a
  // numbered animat's listing goes without these scores.
  if (best && FileExists(scores)) {
    for (const AnimatScore& s : ReadScoresFile(scores))
      index.AddScores(s.generation, s.animat, s.food, s.bumps);
  }
  // This check ensures that evaluated holds a value when the choice below dereferences it.
  if (best && !generation && !evaluated) {
    throw FileError(replay, "is missing: no generation has been evaluated to name its best");
  }
  // With no --generation, if the lineage reaches 41 and the replay record holds 40, "best" takes
  // 40 and a numbered animat 41.
  const int g = generation ? static_cast<int>(*generation)
                : best     ? *evaluated
                           : index.LastGeneration();
  if (g > index.LastGeneration()) {
    throw FileError(path, "has no generation " + std::to_string(g) + " (the last is " +
                              std::to_string(index.LastGeneration()) + ")");
  }
  int n = wanted;
  if (best) {
    // the highest food; of equal counts the lower number
    std::optional<long long> food;
    for (int a = 1; a <= kAnimats; ++a) {
      const auto s = index.Scores(g, a);
      // A single missing score ends the search with an error, since that animat might have had the
      // highest food.
      if (!s) {
        throw std::runtime_error("lineage: no best animat of generation " + std::to_string(g) +
                                 ": animat " + std::to_string(a) +
                                 "'s food is not kept (the last evaluated generation's are, and " +
                                 "every generation's in a scores file \"" + scores + "\")");
      }
      // The strict comparison keeps the lower number on a tie: with food 12, 15 and 15 for animats
      // 3, 7 and 9, and less for the others, n ends as 7.
      if (!food || s->first > *food) {
        food = s->first;
        n = a;
      }
    }
    // Goes to stderr so that stdout carries only the table or the graph and can be piped on.
    std::fprintf(stderr, "%s\n", ShownAnimatLine(g, n, true, food).c_str());
  }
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
      // Unknown scores leave two empty fields, as in "5, 17, empty, empty", so that each row keeps
      // its four columns and a missing score is not taken for 0.
      std::printf("%d\t%d\t\t\n", a.generation, a.animat);
    }
  }
  return 0;
}

}  // namespace

std::unique_ptr<Command> MakeLineageCommand() {
  return std::make_unique<LineageCommand>(CommandInfo{
      "lineage", "FILE.npf --animat N|best [--generation G] [--format text|dot] [--depth K]",
      "print an animat's line of descent through its first parents, or its family tree"});
}

}  // namespace ravlox::cli
