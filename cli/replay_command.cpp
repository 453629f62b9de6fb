// ravlox-cli replay FILE.npf --animat N|best|all: the life of an animat of the last evaluated
// generation, lived again, one line per step: "STEP X Y HEADING FOOD BUMPS".

#include <charconv>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/animat_choice.h"
#include "app/replay.h"
#include "brain/animat_record.h"
#include "cli/command.h"
#include "cli/renderer.h"
#include "cli/support/command_line.h"
#include "cli/support/console_window.h"

namespace ravlox::cli {
namespace {

// Appends the decimal form of value. The longest int, -2147483648, takes 11 characters, so the 16
// bytes suffice and the error code of to_chars needs no check.
void Put(std::string& out, int value) {
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

// Has two ways to show a life: Run prints the steps as text itself, or passes to RunVideo, which
// leaves the work to ravlox-render. Both resolve "best" or a number through ShownAnimat; only the
// text form accepts "all".
class ReplayCommand final : public Command {
 public:
  using Command::Command;
  void Declare(CLI::App& command) override;
  int Run(RunContext& context, const CommonOptions& common) override;

 private:
  int ShownAnimat(const ReplaySource& source) const;
  int RunVideo(const CommonOptions& common) const;
  // An empty optional means that the option was not given. Run tests this to tell a missing
  // --every from an explicit 1, so the default is filled in only where the value is used.
  struct {
    std::optional<std::string> file;
    std::optional<std::string> animat;
    std::optional<std::string> video;
    std::optional<long> every;
    bool brain = false;
  } values_;
};

void ReplayCommand::Declare(CLI::App& command) {
  AddText(command, "FILE.npf", values_.file, "", "the population file");
  AddText(command, "--animat", values_.animat, "N|best|all",
          "the animat of the last evaluated generation, 1..240, the best (highest food, the "
          "lower number on a tie), or all of them, each after a line \"animat N\" (required)");
  AddText(command, "--video", values_.video, "OUT.mp4|OUT.gif",
          "draw the life as a video instead, one frame per step, with ravlox-render and "
          "FFmpeg");
  // AddWholeNumber sets the value name to N; it is replaced here because the help text speaks of K
  // steps.
  AddWholeNumber(command, "--every", values_.every, 1, 8000,
                 "with --video: one frame every K steps, and the last step (default: 1)")
      ->type_name("K");
  command.add_flag("--brain", values_.brain,
                   "with --video: the neuron outputs beside the world, as in the replay panel");
}

// The animat --animat names, 1..240, announced on stderr with its generation and food.
int ReplayCommand::ShownAnimat(const ReplaySource& source) const {
  const bool best = *values_.animat == "best";
  const int animat =
      best ? BestReplayAnimat(source.record) : ParseAnimatOption(*values_.animat, "--animat");
  // The food table is indexed by the animat number itself, without subtracting one.
  std::fprintf(stderr, "%s\n",
               ShownAnimatLine(source.record.generation, animat, best,
                               source.record.food[static_cast<std::size_t>(animat)])
                   .c_str());
  return animat;
}

// A video is drawn by ravlox-render; the life is lived there.
int ReplayCommand::RunVideo(const CommonOptions& common) const {
  // Called only from Run, after it has checked that file and animat are set; they are dereferenced
  // here without another test.
  const std::string& out = *values_.video;
  const auto dot = out.rfind('.');
  // The extension keeps its dot and its case, so only the lower-case endings match; a name without
  // a dot gives an empty kind and is refused.
  const std::string kind = dot == std::string::npos ? "" : out.substr(dot);
  if (kind != ".mp4" && kind != ".gif") {
    throw UsageError("--video needs a file name ending in .mp4 or .gif, got \"" + out + "\"");
  }
  if (*values_.animat == "all") throw UsageError("--video shows one animat, not all");
  // The result is dropped on purpose: the call only makes a bad number fail as a usage error
  // before the population file is opened. ShownAnimat parses the text again for its value.
  if (*values_.animat != "best") ParseAnimatOption(*values_.animat, "--animat");
  // From here on the choice is a plain number, so the renderer receives for example "17" and never
  // the word "best".
  const int animat = ShownAnimat(OpenReplay(*values_.file));
  return RunRenderer("video",
                     {*values_.file, std::to_string(animat), out,
                      std::to_string(values_.every.value_or(1)), values_.brain ? "brain" : "world"},
                     common);
}

// The checks run from missing values to conflicting ones, all before the file is opened, so a
// usage error costs no work and prints no output.
int ReplayCommand::Run(RunContext&, const CommonOptions& common) {
  if (!values_.file) throw UsageError("no population file given");
  if (!values_.animat) throw UsageError("--animat N is required");
  if (values_.video) return RunVideo(common);
  // Reached only without --video, where these two options would have no effect; they are refused
  // rather than ignored.
  if (values_.every || values_.brain) throw UsageError("--every and --brain need --video");
  // "all" lives every animat in one pass, each life after a line "animat N"
  const bool all = *values_.animat == "all";
  if (!all && *values_.animat != "best") ParseAnimatOption(*values_.animat, "--animat");
  const ReplaySource source = OpenReplay(*values_.file);
  // ShownAnimat also announces its choice on stderr, which keeps stdout to the step lines. For
  // "all" it is skipped, and the range becomes 1..kAnimats.
  const int first = all ? 1 : ShownAnimat(source);
  const int last = all ? kAnimats : first;
  if (all) std::fprintf(stderr, "generation %d, every animat\n", source.record.generation);
  ConsoleWindow window;
  std::string out;
  ReplayLives(source, window, first, last, [&](const ReplayStep& moment) {
    // Step 0 opens a life, so the heading line comes once before each animat's steps. With a
    // single animat it is left out.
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
    // Lines are gathered and written in blocks of just over 64 KiB, since a write for each step
    // would be slow. The test comes after a whole line, so a block never ends inside one.
    if (out.size() > (1 << 16)) {
      std::fwrite(out.data(), 1, out.size(), stdout);
      out.clear();
    }
    return true;
  });
  // Writes the remainder that never reached the block size; without it the end of the last life
  // would be lost.
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}

}  // namespace

std::unique_ptr<Command> MakeReplayCommand() {
  // kSettingsOptions names --options and --set as the only common options of this command; --seed
  // and --verbose are not among them.
  return std::make_unique<ReplayCommand>(CommandInfo{
      "replay", "FILE.npf --animat N|best|all [--video OUT.mp4|OUT.gif [--every K] [--brain]]",
      "live an animat's life again and print it, one line \"STEP X Y HEADING FOOD BUMPS\" per "
      "step",
      kSettingsOptions});
}

}  // namespace ravlox::cli
