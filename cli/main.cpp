// ravlox-cli: the headless front end; drives the same commands as the window.

#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "app/version.h"
#include "cli/command_line.h"
#include "cli/registry.h"
#include "cli/settings_start.h"
#include "platform/random.h"

namespace ravlox::cli {

std::vector<Command>& Commands() {
  static std::vector<Command> commands;
  return commands;
}

namespace {

const Command* FindCommand(std::string_view name) {
  for (const Command& c : Commands()) {
    if (name == c.name) return &c;
  }
  return nullptr;
}

std::string UsageLine(const Command* command) {
  if (command) {
    const std::string usage = command->usage;
    return std::string("usage: ravlox-cli ") + command->name + " " + usage +
           (usage.empty() ? "" : " ") + kCommonUsage;
  }
  std::string names;
  for (const Command& c : Commands()) names += (names.empty() ? "" : "|") + std::string(c.name);
  return "usage: ravlox-cli " + names + " [ARGS] " + kCommonUsage;
}

// The help's usage line is the one of the usage errors.
class HelpFormatter : public CLI::Formatter {
 public:
  std::string make_usage(const CLI::App* app, std::string) const override {
    std::string line = UsageLine(app->get_parent() ? FindCommand(app->get_name()) : nullptr);
    line[0] = 'U';
    return line + "\n";
  }
};

constexpr const char* kFooter =
    "Lines of the log go to stdout, message boxes to stderr.\n"
    "Exit status: 0 done; 1 an error ended the command (the message names the file);\n"
    "2 a bad command line; 130 a run stopped by SIGINT or SIGTERM.";

// An option given without its value: CLI11 says "NAME: 1 required TYPE missing".
std::string MismatchMessage(const std::string& what) {
  const std::size_t colon = what.find(": ");
  if (colon == std::string::npos || what.find(" required ", colon) == std::string::npos) {
    return what;
  }
  return what.substr(0, colon) + " needs a value";
}

// The settings start-up, then the command-line overrides and the seed.
void ApplyCommonOptions(const CommonOptions& common) {
  StartSettings(common.options_file, common.sets);
  if (common.seed) {
    SeedProcessRandom(
        static_cast<std::uint64_t>(ParseLong(*common.seed, "--seed", 0, 9223372036854775807L)));
  } else {
    SeedProcessRandomFromClock();
  }
}

// Those given after the command win; the sets apply in the order given.
CommonOptions Merge(const CommonOptions& before, const CommonOptions& after) {
  CommonOptions common = after;
  common.verbose = before.verbose || after.verbose;
  if (!common.options_file) common.options_file = before.options_file;
  if (!common.seed) common.seed = before.seed;
  common.sets = before.sets;
  common.sets.insert(common.sets.end(), after.sets.begin(), after.sets.end());
  return common;
}

}  // namespace

int Main(int argc, char** argv) {
  CLI::App program(
      "Ravlox breeds 240 animats whose brains grow from genotypes; ravlox-cli runs its "
      "commands without a window.",
      "ravlox-cli");
  program.formatter(std::make_shared<HelpFormatter>());
  program.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  program.set_version_flag("--version", std::string("ravlox-cli ") + kVersion,
                           "print the version and exit");
  program.set_help_flag("-h,--help", "print this help and exit");
  program.footer(std::string("Run \"ravlox-cli COMMAND --help\" for the options of a command.\n") +
                 kFooter);
  program.allow_extras();
  CommonOptions before;
  DeclareCommonOptions(program, before);
  std::vector<std::unique_ptr<CommonOptions>> after;
  for (const Command& c : Commands()) {
    CLI::App* sub = program.add_subcommand(c.name, c.summary);
    sub->group("Commands");
    sub->allow_extras();
    sub->footer(kFooter);
    c.declare(*sub);
    after.push_back(std::make_unique<CommonOptions>());
    DeclareCommonOptions(*sub, *after.back());
  }

  // the command named on the line, for the usage line of an error met while parsing it
  const Command* command = nullptr;
  for (int i = 1; i < argc && !command; ++i) command = FindCommand(argv[i]);
  try {
    try {
      program.parse(argc, argv);
    } catch (const CLI::Success& e) {
      return program.exit(e);  // --help, --version
    } catch (const CLI::ArgumentMismatch& e) {
      throw UsageError(MismatchMessage(e.what()));
    } catch (const CLI::ParseError& e) {
      throw UsageError(e.what());
    }
    const std::vector<CLI::App*> parsed = program.get_subcommands();
    if (parsed.empty()) {
      for (const std::string& word : program.remaining()) {
        if (word.empty() || word[0] != '-') throw UsageError("unknown command \"" + word + "\"");
      }
      if (!program.remaining().empty()) {
        throw UsageError("unknown argument \"" + program.remaining().front() + "\"");
      }
      throw UsageError("no command given");
    }
    command = FindCommand(parsed.front()->get_name());
    std::vector<std::string> extras = parsed.front()->remaining();
    const std::vector<std::string> program_extras = program.remaining();  // e.g. before it
    extras.insert(extras.end(), program_extras.begin(), program_extras.end());
    if (!extras.empty()) throw UsageError("unknown argument \"" + extras.front() + "\"");
    const auto index = static_cast<std::size_t>(command - Commands().data());
    const CommonOptions common = Merge(before, *after[index]);
    ApplyCommonOptions(common);
    return command->run(common);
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
