/*
 * Declares options on CLI11 and turns their texts into checked values. The Add helpers store into
 * optionals through callbacks that run during the parse, so an option that was not given leaves
 * its optional empty. Number options go through ParseLong, which gives them one wording for
 * errors. The common options are handled by bit flags: one mask decides what is declared, what the
 * usage line shows and what counts as unused.
 */
#include "cli/support/command_line.h"

#include <charconv>
#include <cstdio>

#include "app/animat_choice.h"
#include "brain/animat_record.h"
#include "platform/files.h"

namespace ravlox::cli {

namespace {

[[noreturn]] void ThrowBadNumber(std::string_view text, std::string_view what, long low,
                                 long high) {
  throw UsageError("bad value \"" + std::string(text) + "\" for " + std::string(what) +
                   " (a whole number " + std::to_string(low) + ".." + std::to_string(high) + ")");
}

}  // namespace

// The whole text must be the number. from_chars takes no leading blank or plus sign, and it stops
// at the first foreign character, so "12x" fails because ptr is not at the end. A number too big
// for long sets ec and gets the same message as one outside the range.
long ParseLong(std::string_view text, std::string_view what, long low, long high) {
  long value = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || value < low ||
      value > high) {
    ThrowBadNumber(text, what, low, high);
  }
  return value;
}

int ParseAnimatOption(std::string_view text, std::string_view what) {
  const std::optional<int> animat = ParseAnimatNumber(text);
  if (!animat) ThrowBadNumber(text, what, 1, kAnimats);
  return *animat;
}

// The callback keeps a reference to value, so the optional must outlive the parse.
CLI::Option* AddText(CLI::App& command, const std::string& name, std::optional<std::string>& value,
                     const std::string& kind, const std::string& description) {
  return command
      .add_option_function<std::string>(
          name, [&value](const std::string& text) { value = text; }, description)
      ->type_name(kind);
}

// The option is declared as text so that ParseLong, and not CLI11, judges the number and words the
// error. The name is captured by copy because the callback runs after this function has returned.
// For 1 and 240 the help text ends in "(1..240)".
CLI::Option* AddWholeNumber(CLI::App& command, const std::string& name, std::optional<long>& value,
                            long low, long high, const std::string& description) {
  return command
      .add_option_function<std::string>(
          name,
          [&value, name, low, high](const std::string& text) {
            value = ParseLong(text, name, low, high);
          },
          description + " (" + std::to_string(low) + ".." + std::to_string(high) + ")")
      ->type_name("N");
}

void DeclareCommonOptions(CLI::App& app, CommonOptions& common, unsigned which) {
  if (which & kOptionsFileOption) {
    AddText(app, "--options", common.options_file, "FILE",
            "read this settings file instead of WorldOptions.ini in $XDG_CONFIG_HOME/Ravlox "
            "(or ~/.config/Ravlox)");
  }
  if (which & kSetOption) {
    // CLI11 lets a vector option swallow several following arguments. allow_extra_args(false)
    // limits each --set to one, so a file name after it stays a positional, and take_all keeps the
    // values of repeated --set options.
    app.add_option("--set", common.sets,
                   "override one stored setting for this invocation with a value its key "
                   "allows (\"ravlox-cli options --keys\" lists them); may be given more "
                   "than once")
        ->type_name("KEY=VALUE")
        ->allow_extra_args(false)
        ->take_all();
  }
  if (which & kSeedOption) {
    AddText(app, "--seed", common.seed, "N",
            "seed the random generator, which makes the command reproducible (default: the "
            "clock)");
  }
  if (which & kVerboseOption) {
    app.add_flag("--verbose", common.verbose, "print the window caption's changes on stderr");
  }
}

// For kSettingsOptions the result is "[--options FILE] [--set KEY=VALUE]...".
std::string CommonUsage(unsigned which) {
  std::string usage;
  auto add = [&](unsigned option, const char* text) {
    if (which & option) usage += (usage.empty() ? "" : " ") + std::string(text);
  };
  add(kOptionsFileOption, "[--options FILE]");
  add(kSetOption, "[--set KEY=VALUE]...");
  add(kSeedOption, "[--seed N]");
  add(kVerboseOption, "[--verbose]");
  return usage;
}

// The options are tested in a fixed order, so with several unused ones the one named need not be
// the first on the command line.
std::string UnusedCommonOption(const CommonOptions& common, unsigned which) {
  if (common.options_file && !(which & kOptionsFileOption)) return "--options";
  if (!common.sets.empty() && !(which & kSetOption)) return "--set";
  if (common.seed && !(which & kSeedOption)) return "--seed";
  if (common.verbose && !(which & kVerboseOption)) return "--verbose";
  return "";
}

void WriteOutput(const std::optional<std::string>& out, std::string_view text) {
  if (out) {
    WriteFileAtomically(*out, text);
  } else {
    std::fwrite(text.data(), 1, text.size(), stdout);
  }
}

}  // namespace ravlox::cli
