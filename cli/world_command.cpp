// ravlox-cli world [--type TEXT]: builds one world and prints its playfield.

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "cli/command.h"
#include "cli/support/command_line.h"
#include "cli/support/console_window.h"
#include "platform/random.h"
#include "settings/world_options.h"
#include "world/world_builders.h"
#include "world/world_grid.h"

namespace ravlox::cli {
namespace {

// The cells the evaluation may start an animat on.
int CountFreeStartCells(const WorldGridRecord& grid) {
  // Both bounds are inclusive, and the count is 0 when no cell of the start rectangle is free.
  int count = 0;
  for (int x = kStartFirstX; x <= kStartLastX; ++x) {
    for (int y = kStartFirstY; y <= kStartLastY; ++y) count += IsCellFree(grid, x, y) ? 1 : 0;
  }
  return count;
}

// Declare ties --type to values_, which Run reads after parsing; the world is built in the
// context's own grid with the context's generator.
class WorldCommand final : public Command {
 public:
  using Command::Command;
  void Declare(CLI::App& command) override;
  int Run(RunContext& context, const CommonOptions& common) override;

 private:
  // Stays empty unless --type is given, which is how Run knows to fall back on the WorldType
  // setting.
  struct {
    std::optional<std::string> type;
  } values_;
};

void WorldCommand::Declare(CLI::App& command) {
  AddText(command, "--type", values_.type, "TEXT",
          "the world type, e.g. RoundedBarriers1, Pac-man1, Maze1, Maze2 (default: the "
          "WorldType setting)");
}

int WorldCommand::Run(RunContext& context, const CommonOptions&) {
  const std::string world_type = values_.type.value_or(context.Settings.WorldOptions.WorldType);
  ConsoleWindow window;
  // a Maze1 that gives up leaves an all-barrier grid, which is printed as it is
  BuildWorld(world_type, context.WorldGrid, context.RunRandom.Generator, window);

  std::string text;
  // One character per cell and a newline per row; the extra 64 leave room for the two summary
  // lines.
  text.reserve((kPlayfieldWidth + 1) * kPlayfieldHeight + 64);
  // Grid coordinates count from 1, and y is the outer loop so that each printed line is one row,
  // the row y = 1 on top.
  for (int y = 1; y <= kPlayfieldHeight; ++y) {
    for (int x = 1; x <= kPlayfieldWidth; ++x) {
      // Only barriers are told apart; a cell of any other kind prints as open ground.
      text += context.WorldGrid.At(x, y).Kind == CellBarrier ? '#' : '.';
    }
    text += '\n';
  }
  text += "StartClearance=" + std::to_string(context.WorldGrid.StartClearance) + "\n";
  text += "FreeStartCells=" + std::to_string(CountFreeStartCells(context.WorldGrid)) + "\n";
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}

}  // namespace

std::unique_ptr<Command> MakeWorldCommand() {
  return std::make_unique<WorldCommand>(CommandInfo{
      "world", "[--type TEXT]",
      "build one world and print it (# barrier, . open ground), then StartClearance=N and "
      "FreeStartCells=N",
      kSettingsOptions | kSeedOption});
}

}  // namespace ravlox::cli
