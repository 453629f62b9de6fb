// ravlox-cli: the headless front end; drives the same commands as the window.

#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdio>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/build_commit.h"
#include "app/run_context.h"
#include "app/version.h"
#include "cli/command.h"
#include "cli/support/command_line.h"
#include "cli/support/settings_start.h"
#include "platform/random.h"

namespace ravlox::cli {

namespace {

using CommandList = std::vector<std::unique_ptr<Command>>;

// Every command, in the order of the help: a population's life first, then what shows it,
// then the experiments.
CommandList MakeCommands() {
  CommandList commands;
  for (auto make :
       {MakeNewCommand, MakeRunCommand, MakeOptionsCommand, MakeWorldCommand, MakeBrainCommand,
        MakeReplayCommand, MakeLineageCommand, MakePlotCommand, MakeExperimentCreateCommand,
        MakeExperimentRunCommand, MakeExperimentStatusCommand, MakeExperimentSummaryCommand,
        MakeExperimentTableCommand, MakeExperimentCompareCommand, MakeExperimentPlotCommand,
        MakeExperimentReportCommand, MakeExperimentTaskCommand, MakeExperimentSubmitCommand}) {
    commands.push_back(make());
  }
  return commands;
}

Command* FindCommand(const CommandList& commands, std::string_view name) {
  for (const std::unique_ptr<Command>& c : commands) {
    if (name == c->info.name) return c.get();
  }
  return nullptr;
}

// The first word of a command of two, such as "experiment" of "experiment run"; empty for
// a command of one word.
std::string_view GroupOf(std::string_view name) {
  const std::size_t space = name.find(' ');
  return space == std::string_view::npos ? std::string_view() : name.substr(0, space);
}

// What "ravlox-cli GROUP --help" says of the group.
std::string GroupSummary(std::string_view group) {
  if (group == "experiment") {
    return "experiments of many runs: create, run, status, summary, table, compare, plot, submit "
           "to Slurm";
  }
  return std::string(group) + " commands";
}

// The usage line of a command, of the commands of a group, or of them all (name empty).
std::string UsageLine(const CommandList& commands, std::string_view name) {
  if (const Command* command = FindCommand(commands, name)) {
    const std::string usage = command->info.usage;
    const std::string common = CommonUsage(command->info.common_options);
    return std::string("usage: ravlox-cli ") + command->info.name + (usage.empty() ? "" : " ") +
           usage + (common.empty() ? "" : " ") + common;
  }
  std::string names;
  for (const std::unique_ptr<Command>& c : commands) {
    std::string_view word = c->info.name;
    if (!name.empty()) {
      if (GroupOf(word) != name) continue;
      word.remove_prefix(name.size() + 1);
    } else if (!GroupOf(word).empty()) {
      word = GroupOf(word);
    }
    const std::string entry(word);
    if (("|" + names + "|").find("|" + entry + "|") == std::string::npos) {
      names += (names.empty() ? "" : "|") + entry;
    }
  }
  return "usage: ravlox-cli " + (name.empty() ? "" : std::string(name) + " ") + names + " [ARGS] " +
         CommonUsage(kAllCommonOptions);
}

// "experiment run" for the nested command run of experiment; empty for the program.
std::string FullName(const CLI::App* app) {
  std::string name;
  for (; app->get_parent(); app = app->get_parent()) {
    name = app->get_name() + (name.empty() ? "" : " ") + name;
  }
  return name;
}

// The help's usage line is the one of the usage errors.
class HelpFormatter : public CLI::Formatter {
 public:
  explicit HelpFormatter(const CommandList& commands) : commands_(commands) {}
  std::string make_usage(const CLI::App* app, std::string) const override {
    std::string line = UsageLine(commands_, FullName(app));
    line[0] = 'U';
    return line + "\n";
  }

 private:
  const CommandList& commands_;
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

// The settings start-up for a command that takes the settings, then the command-line
// overrides and the seed.
void ApplyCommonOptions(RunContext& context, const Command& command, const CommonOptions& common) {
  if (command.info.common_options & kOptionsFileOption) {
    StartSettings(context.Settings, common.options_file, common.sets);
    for (const std::string& line : context.Settings.OptionsFallbacks)
      std::fprintf(stderr, "%s\n", line.c_str());
  }
  if (common.seed) {
    SeedRandom(context.RunRandom, static_cast<std::uint64_t>(
                                      ParseLong(*common.seed, "--seed", 0, 9223372036854775807L)));
  } else {
    SeedRandomFromClock(context.RunRandom);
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
  const CommandList commands = MakeCommands();
  CLI::App program(
      "Ravlox breeds 240 animats whose brains grow from genotypes; ravlox-cli runs its "
      "commands without a window.",
      "ravlox-cli");
  program.formatter(std::make_shared<HelpFormatter>(commands));
  program.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  const std::string commit = BuildCommit();
  program.set_version_flag(
      "--version",
      std::string("ravlox-cli ") + kVersion + (commit.empty() ? "" : " (commit " + commit + ")"),
      "print the version and the commit it was built from, and exit");
  program.set_help_flag("-h,--help", "print this help and exit");
  program.footer(std::string("Run \"ravlox-cli COMMAND --help\" for the options of a command; a\n"
                             "command takes only the common options its usage names.\n") +
                 kFooter);
  program.allow_extras();
  CommonOptions before;
  DeclareCommonOptions(program, before, kAllCommonOptions);
  // the common options given after a group's word ("experiment --seed 3 run") or a command's
  std::map<std::string, CommonOptions> after;
  std::map<std::string, CLI::App*> groups;
  for (const std::unique_ptr<Command>& c : commands) {
    CLI::App* parent = &program;
    std::string word = c->info.name;
    if (const std::string group(GroupOf(word)); !group.empty()) {
      CLI::App*& app = groups[group];
      if (!app) {
        app = program.add_subcommand(group, GroupSummary(group));
        app->group("Commands");
        app->allow_extras();
        app->footer("Run \"ravlox-cli " + group +
                    " COMMAND --help\" for the options of a command.\n" + kFooter);
        DeclareCommonOptions(*app, after[group], kAllCommonOptions);
      }
      parent = app;
      word.erase(0, group.size() + 1);
    }
    CLI::App* sub = parent->add_subcommand(word, c->info.summary);
    sub->group("Commands");
    sub->allow_extras();
    sub->footer(kFooter);
    c->Declare(*sub);
    DeclareCommonOptions(*sub, after[c->info.name], c->info.common_options);
  }

  // the command named on the line, for the usage line of an error met while parsing it
  std::string named;
  for (int i = 1; i < argc && named.empty(); ++i) {
    if (FindCommand(commands, argv[i])) named = argv[i];
    if (groups.count(argv[i])) {
      named = argv[i];
      if (i + 1 < argc && FindCommand(commands, named + " " + argv[i + 1]))
        named += std::string(" ") + argv[i + 1];
    }
  }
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
    std::vector<CLI::App*> chain = {&program};  // the program, then the words of the command
    while (!chain.back()->get_subcommands().empty()) {
      chain.push_back(chain.back()->get_subcommands().front());
    }
    named = FullName(chain.back());
    Command* command = FindCommand(commands, named);
    if (!command) {
      const std::string prefix = named.empty() ? "" : named + " ";
      for (const std::string& word : chain.back()->remaining()) {
        if (word.empty() || word[0] != '-') {
          throw UsageError("unknown command \"" + prefix + word + "\"");
        }
      }
      if (!chain.back()->remaining().empty()) {
        throw UsageError("unknown argument \"" + chain.back()->remaining().front() + "\"");
      }
      throw UsageError(named.empty() ? "no command given" : "no " + named + " command given");
    }
    std::vector<std::string> extras;  // e.g. words before the command
    for (auto app = chain.rbegin(); app != chain.rend(); ++app) {
      const std::vector<std::string> left = (*app)->remaining();
      extras.insert(extras.end(), left.begin(), left.end());
    }
    if (!extras.empty()) {
      const std::string& word = extras.front();
      const std::string option = word.substr(0, word.find('='));
      if (option == "--options" || option == "--set" || option == "--seed" || option == "--verbose")
        throw UsageError(named + " does not take " + option);
      throw UsageError("unknown argument \"" + word + "\"");
    }
    CommonOptions common = before;
    if (const std::string group(GroupOf(named)); !group.empty())
      common = Merge(common, after[group]);
    common = Merge(common, after[named]);
    if (const std::string unused = UnusedCommonOption(common, command->info.common_options);
        !unused.empty()) {
      throw UsageError(named + " does not take " + unused);
    }
    const auto context = std::make_unique<RunContext>();
    ApplyCommonOptions(*context, *command, common);
    return command->Run(*context, common);
  } catch (const UsageError& e) {
    std::fprintf(stderr, "ravlox-cli: %s; %s\n", e.what(), UsageLine(commands, named).c_str());
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}

}  // namespace ravlox::cli

int main(int argc, char** argv) {
  // output into a closed pipe ("ravlox-cli replay ... | head") ends the program, whatever
  // the caller left this signal at; it writes into no pipe of a child
  std::signal(SIGPIPE, SIG_DFL);
  try {
    return ravlox::cli::Main(argc, argv);
  } catch (const std::exception& e) {
    // from setting up the commands, before Main's own handler (out of memory, say)
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
