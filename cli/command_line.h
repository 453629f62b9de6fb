#pragma once
// The command line of ravlox-cli: usage errors, the options every command takes, and the
// helpers that declare a command's options on CLI11 with the program's own value rules.

#include <CLI/App.hpp>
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

// Options that every command takes; applied before the command runs.
struct CommonOptions {
  bool verbose = false;
  std::optional<std::string> options_file;
  std::vector<std::string> sets;  // KEY=VALUE, in the order given
  std::optional<std::string> seed;
};

// Declares the common options on a command (or on the program, before the command).
void DeclareCommonOptions(CLI::App& app, CommonOptions& common);

// The usage text of the common options, for the usage lines.
inline constexpr const char* kCommonUsage =
    "[--options FILE] [--set KEY=VALUE]... [--seed N] [--verbose]";

// A whole number within [low, high]; raises UsageError otherwise. `what` names the option.
long ParseLong(std::string_view text, std::string_view what, long low, long high);
// An animat number 1..240; raises UsageError otherwise, as ParseLong does.
int ParseAnimatOption(std::string_view text, std::string_view what);

// An option with a text value (a positional when `name` has no dashes); `kind` names the
// value in the help: FILE, NAME, TEXT. Given twice, the last one wins.
CLI::Option* AddText(CLI::App& command, const std::string& name, std::optional<std::string>& value,
                     const std::string& kind, const std::string& description);

// An option with a whole number within [low, high]; anything else is a usage error.
CLI::Option* AddWholeNumber(CLI::App& command, const std::string& name, std::optional<long>& value,
                            long low, long high, const std::string& description);

}  // namespace ravlox::cli
