// ravlox-cli: the headless front end; drives the same commands as the window.

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.h"
#include "cli/registry.h"
#include "platform/random.h"
#include "settings/world_options.h"

namespace ravlox::cli {

std::vector<Command>& Commands() {
  static std::vector<Command> commands;
  return commands;
}

namespace {

constexpr const char* kCommonUsage = "[--options FILE] [--set KEY=VALUE]... [--seed N] [--verbose]";

std::string UsageLine(const Command* command) {
  if (command) {
    return std::string("usage: ravlox-cli ") + command->name + " " + command->usage + " " +
           kCommonUsage;
  }
  std::string names;
  for (const Command& c : Commands()) names += (names.empty() ? "" : "|") + std::string(c.name);
  return "usage: ravlox-cli " + names + " [ARGS] " + kCommonUsage;
}

// The settings start-up, then the command-line overrides.
void ApplyCommonOptions(Arguments& args, CommonOptions& common) {
  common.verbose = args.TakeFlag("--verbose");
  auto options_file = args.TakeValue("--options");
  std::vector<std::string> sets = args.TakeAll("--set");  // in the order given
  auto seed = args.TakeValue("--seed");

  SetDefaultWorldOptions();
  if (options_file) {
    OptionsFile = *options_file;
  } else {
    SetOptionsFolder(DefaultOptionsFolder());
  }
  LoadWorldOptions();
  for (auto it = sets.begin(); it != sets.end(); ++it) {
    std::size_t eq = it->find('=');
    if (eq == std::string::npos) throw UsageError("--set needs KEY=VALUE, got \"" + *it + "\"");
    if (!SetWorldOption(it->substr(0, eq), it->substr(eq + 1)))
      throw UsageError("unknown setting \"" + it->substr(0, eq) + "\"");
  }
  if (seed) {
    SeedProcessRandom(
        static_cast<std::uint64_t>(ParseLong(*seed, "--seed", 0, 9223372036854775807L)));
  } else {
    SeedProcessRandomFromClock();
  }
}

}  // namespace

int Main(int argc, char** argv) {
  std::vector<std::string> all(argv + 1, argv + argc);
  const Command* command = nullptr;
  try {
    Arguments args(all);
    auto name = args.TakePositional();
    if (!name) throw UsageError("no command given");
    for (const Command& c : Commands()) {
      if (*name == c.name) command = &c;
    }
    // a command of two words, such as "experiment run"
    const std::string group = *name + " ";
    for (const Command& c : Commands()) {
      if (command || std::string_view(c.name).substr(0, group.size()) != group) continue;
      auto second = args.TakePositional();
      if (!second) throw UsageError("no " + *name + " command given");
      *name = group + *second;
      for (const Command& d : Commands()) {
        if (*name == d.name) command = &d;
      }
      break;
    }
    if (!command) throw UsageError("unknown command \"" + *name + "\"");
    CommonOptions common;
    ApplyCommonOptions(args, common);
    return command->function(args, common);
  } catch (const UsageError& e) {
    std::fprintf(stderr, "ravlox-cli: %s; %s\n", e.what(), UsageLine(command).c_str());
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}

}  // namespace ravlox::cli

int main(int argc, char** argv) {
  return ravlox::cli::Main(argc, argv);
}
