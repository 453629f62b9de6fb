/*
 * Takes options and positionals out of an argument list and checks whole numbers. The Take methods
 * erase what they match from args_, so each call sees what the earlier ones left. Options that
 * carry a value have to be taken before positionals, or the value would pass for a positional;
 * ExpectNoMore belongs last, when anything left over is unknown. Bad input is reported by throwing
 * UsageError.
 */
#include "cli/command_line.h"

#include <charconv>

#include "cli/registry.h"

namespace ravlox::cli {

std::vector<std::string> Arguments::TakeAll(std::string_view name) {
  std::vector<std::string> values;
  // The index advances past arguments that do not match; after an erase the next argument has
  // moved into position i and must be looked at too.
  for (std::size_t i = 0; i < args_.size();) {
    const std::string& a = args_[i];
    if (a == name) {
      if (i + 1 >= args_.size()) throw UsageError(std::string(name) + " needs a value");
      values.push_back(args_[i + 1]);
      // Name and value go together. For "--set", the list {"--set", "a=1", "--set=b=2", "x"}
      // yields {"a=1", "b=2"} and leaves {"x"}.
      args_.erase(args_.begin() + static_cast<std::ptrdiff_t>(i),
                  args_.begin() + static_cast<std::ptrdiff_t>(i) + 2);
    } else if (a.size() > name.size() && a.compare(0, name.size(), name) == 0 &&
               a[name.size()] == '=') {
      values.push_back(a.substr(name.size() + 1));
      args_.erase(args_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  return values;
}

std::optional<std::string> Arguments::TakeValue(std::string_view name) {
  auto values = TakeAll(name);
  if (values.empty()) return std::nullopt;
  // Earlier duplicates are dropped without an error, but they have been erased from args_ as well.
  return values.back();
}

bool Arguments::TakeFlag(std::string_view name) {
  bool found = false;
  for (std::size_t i = 0; i < args_.size();) {
    if (args_[i] == name) {
      found = true;
      args_.erase(args_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  return found;
}

std::optional<std::string> Arguments::TakePositional() {
  for (std::size_t i = 0; i < args_.size(); ++i) {
    // Arguments that start with two dashes stay in the list for ExpectNoMore to report. "-" and
    // "-5" count as positionals.
    if (args_[i].size() > 1 && args_[i][0] == '-' && args_[i][1] == '-') continue;
    std::string value = args_[i];
    args_.erase(args_.begin() + static_cast<std::ptrdiff_t>(i));
    return value;
  }
  return std::nullopt;
}

void Arguments::ExpectNoMore() const {
  if (!args_.empty()) throw UsageError("unknown argument \"" + args_.front() + "\"");
}

long ParseLong(std::string_view text, std::string_view what, long low, long high) {
  long value = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Comparing ptr with the end refuses trailing text: "12x" parses as 12 but stops before the x.
  if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || value < low ||
      value > high) {
    throw UsageError("bad value \"" + std::string(text) + "\" for " + std::string(what) +
                     " (a whole number " + std::to_string(low) + ".." + std::to_string(high) + ")");
  }
  return value;
}

std::optional<long> Arguments::TakeInt(std::string_view name, long low, long high) {
  auto text = TakeValue(name);
  if (!text) return std::nullopt;
  return ParseLong(*text, name, low, high);
}

CommandRegistration::CommandRegistration(const char* name, const char* usage,
                                         CommandFunction function) {
  Commands().push_back({name, usage, function});
}

}  // namespace ravlox::cli
