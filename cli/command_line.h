#pragma once
// The command line of ravlox-cli: common options, and the registry of its commands.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ravlox::cli {

// A bad command line: the message is printed with the usage line, exit code 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The arguments that are left after the common options.
class Arguments {
 public:
  explicit Arguments(std::vector<std::string> args) : args_(std::move(args)) {}
  // "--name VALUE" or "--name=VALUE"; the last one given wins.
  std::optional<std::string> TakeValue(std::string_view name);
  // Every value of a repeatable option, in the order given.
  std::vector<std::string> TakeAll(std::string_view name);
  bool TakeFlag(std::string_view name);
  std::optional<std::string> TakePositional();
  // Raises UsageError when anything is left over.
  void ExpectNoMore() const;
  // An integer option within [low, high]; raises UsageError otherwise.
  std::optional<long> TakeInt(std::string_view name, long low, long high);

 private:
  std::vector<std::string> args_;
};

// Options that every command takes; applied before the command runs.
struct CommonOptions {
  bool verbose = false;
};

using CommandFunction = int (*)(Arguments& args, const CommonOptions& common);

// Each command file registers itself with a static instance.
struct CommandRegistration {
  CommandRegistration(const char* name, const char* usage, CommandFunction function);
};

long ParseLong(std::string_view text, std::string_view what, long low, long high);

}  // namespace ravlox::cli
