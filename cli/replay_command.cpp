// ravlox-cli replay FILE.npf --animat N|all: the life of an animat of the last evaluated
// generation, lived again, one line per step: "STEP X Y HEADING FOOD BUMPS".

#include <charconv>
#include <cstdio>
#include <string>

#include "app/replay.h"
#include "brain/animat_record.h"
#include "cli/command_line.h"
#include "cli/console_window.h"

namespace ravlox::cli {
namespace {

void Put(std::string& out, int value) {
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

int ReplayCommand(Arguments& args, const CommonOptions&) {
  const auto animat = args.TakeValue("--animat");
  const auto file = args.TakePositional();
  args.ExpectNoMore();
  if (!file) throw UsageError("no population file given");
  if (!animat) throw UsageError("--animat N is required");
  // "all" lives every animat in one pass, each life after a line "animat N"
  const bool all = *animat == "all";
  const int first = all ? 1 : static_cast<int>(ParseLong(*animat, "--animat", 1, kAnimats));
  const int last = all ? kAnimats : first;

  const ReplaySource source = OpenReplay(*file);
  ConsoleWindow window;
  std::string out;
  ReplayLives(source, window, first, last, [&](const ReplayStep& moment) {
    if (all && moment.step == 0) {
      out += "animat ";
      Put(out, moment.animat);
      out += '\n';
    }
    Put(out, moment.step);
    out += ' ';
    Put(out, moment.state.X);
    out += ' ';
    Put(out, moment.state.Y);
    out += ' ';
    out += moment.state.Heading;
    out += ' ';
    Put(out, moment.state.FoodEaten);
    out += ' ';
    Put(out, moment.state.Bumps);
    out += '\n';
    if (out.size() > (1 << 16)) {
      std::fwrite(out.data(), 1, out.size(), stdout);
      out.clear();
    }
    return true;
  });
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}

const CommandRegistration registration("replay", "FILE.npf --animat N|all", ReplayCommand);

}  // namespace
}  // namespace ravlox::cli
