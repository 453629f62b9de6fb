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

// The common options, each taken only by the commands that use it; any other command
// refuses it as a usage error naming it.
enum CommonOption : unsigned {
  kOptionsFileOption = 1,  // --options FILE
  kSetOption = 2,          // --set KEY=VALUE
  kSeedOption = 4,         // --seed N
  kVerboseOption = 8,      // --verbose
  kSettingsOptions = kOptionsFileOption | kSetOption,
  kAllCommonOptions = kSettingsOptions | kSeedOption | kVerboseOption,
};

// The common options as given; applied before the command runs.
struct CommonOptions {
  bool verbose = false;
  std::optional<std::string> options_file;
  std::vector<std::string> sets;  // KEY=VALUE, in the order given
  std::optional<std::string> seed;
};

// Declares the common options of `which` on a command (or all of them on the program and
// a group, before the command).
void DeclareCommonOptions(CLI::App& app, CommonOptions& common, unsigned which);

// The usage text of the common options of `which`, for the usage lines.
std::string CommonUsage(unsigned which);

// The first common option given that `which` does not hold, as written on the command
// line; empty when there is none.
std::string UnusedCommonOption(const CommonOptions& common, unsigned which);

// A whole number within [low, high]; raises UsageError otherwise. `what` names the option.
long ParseLong(std::string_view text, std::string_view what, long low, long high);
// An animat number 1..240; raises UsageError otherwise, as ParseLong does.
int ParseAnimatOption(std::string_view text, std::string_view what);

// `text` into the file `out` (written beside and renamed into place), or onto stdout when no
// file is named: the `--out FILE` of the commands that print a table.
void WriteOutput(const std::optional<std::string>& out, std::string_view text);

// An option with a text value (a positional when `name` has no dashes); `kind` names the
// value in the help: FILE, NAME, TEXT. Given twice, the last one wins.
CLI::Option* AddText(CLI::App& command, const std::string& name, std::optional<std::string>& value,
                     const std::string& kind, const std::string& description);

// An option with a whole number within [low, high]; anything else is a usage error.
CLI::Option* AddWholeNumber(CLI::App& command, const std::string& name, std::optional<long>& value,
                            long low, long high, const std::string& description);

}  // namespace ravlox::cli
