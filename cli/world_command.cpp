// ravlox-cli world [--type TEXT]: builds one world and prints its playfield.

#include <cstdio>
#include <string>

#include "cli/command_line.h"
#include "cli/console_window.h"
#include "platform/random.h"
#include "settings/world_options.h"
#include "world/world_builders.h"
#include "world/world_grid.h"

namespace ravlox::cli {
namespace {

// The cells the evaluation may start an animat on.
int CountFreeStartCells(const WorldGridRecord& grid) {
  int count = 0;
  for (int x = 2; x <= 98; ++x) {
    for (int y = 2; y <= 78; ++y) count += IsCellFree(grid, x, y) ? 1 : 0;
  }
  return count;
}

int WorldCommand(Arguments& args, const CommonOptions&) {
  const std::string world_type = args.TakeValue("--type").value_or(WorldOptions.WorldType);
  args.ExpectNoMore();
  ConsoleWindow window;
  // a Maze1 that gives up leaves an all-barrier grid, which is printed as it is
  BuildWorld(world_type, WorldGrid, ProcessRandom(), window);

  std::string text;
  text.reserve((kPlayfieldWidth + 1) * kPlayfieldHeight + 64);
  for (int y = 1; y <= kPlayfieldHeight; ++y) {
    for (int x = 1; x <= kPlayfieldWidth; ++x) {
      text += WorldGrid.At(x, y).Kind == CellBarrier ? '#' : '.';
    }
    text += '\n';
  }
  text += "StartClearance=" + std::to_string(StartClearance) + "\n";
  text += "FreeStartCells=" + std::to_string(CountFreeStartCells(WorldGrid)) + "\n";
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}

const CommandRegistration registration("world", "[--type TEXT]", WorldCommand);

}  // namespace
}  // namespace ravlox::cli
