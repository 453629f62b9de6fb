/*
 * Settles which animat a command shows and words the line that announces it. AskForAnimat puts the
 * offer in an input box, passes the answer through ParseAnimatNumber and returns the offer with
 * the animat number replaced, its file and generation unchanged.
 */
#include "app/animat_choice.h"

#include <charconv>

#include "app/main_window.h"
#include "app/replay.h"
#include "brain/animat_record.h"

namespace ravlox {

std::optional<int> ParseAnimatNumber(std::string_view text) {
  int animat = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, animat);
  // from_chars skips no leading space and stops at the first character that is no digit, so "12a"
  // fails on stop, an empty or overflowing text on error, and "0" or "-3" on the range.
  if (error != std::errc() || stop != end || animat < 1 || animat > kAnimats) return std::nullopt;
  return animat;
}

AnimatChoice EvaluatedBest(const ReplaySource& source) {
  return {source.previous_file, source.record.generation, BestReplayAnimat(source.record), true};
}

std::optional<AnimatChoice> AskForAnimat(MainWindow& window, const std::string& caption,
                                         const std::string& purpose, AnimatChoice offered) {
  const std::string generation = std::to_string(offered.generation);
  const std::string offered_animat = std::to_string(offered.animat);
  // what the offered number stands for, which the box alone does not say
  const std::string offer =
      offered.best ? ", by default " + offered_animat + ", the best of generation " + generation
                   : "";
  const std::optional<std::string> answer = window.InputQuery(
      caption, "Animat of generation " + generation + " " + purpose + " (1..240)" + offer + ":",
      offered_animat);
  if (!answer) return std::nullopt;
  const std::optional<int> animat = ParseAnimatNumber(*answer);
  if (!animat) {
    window.ShowError("\"" + *answer + "\" is not an animat number 1..240");
    return std::nullopt;
  }
  offered.animat = *animat;
  return offered;
}

std::string ShownAnimatLine(int generation, int animat, bool best, std::optional<long long> food) {
  std::string line =
      "generation " + std::to_string(generation) + ", animat " + std::to_string(animat) + " (";
  if (best) line += "best, ";
  // A food count of 0 is still a value and prints "food 0"; an empty optional alone gives the
  // other wording.
  line += food ? "food " + std::to_string(*food) : std::string("not yet evaluated");
  return line + ")";
}

}  // namespace ravlox
