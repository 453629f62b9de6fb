#pragma once
// Which animat the Replay Animat and Brain of Animat commands show, asked for in an input
// box that offers the best of the last evaluated generation.

#include <optional>
#include <string>
#include <string_view>

namespace ravlox {

class MainWindow;
struct ReplaySource;

struct AnimatChoice {
  std::string population_file;  // the file the animat's genotype is read from
  int generation = 0;
  int animat = 0;     // 1..240
  bool best = false;  // the best of its generation, as evaluated
};

// A whole number 1..240 in decimal, nothing else around it; nothing for any other text.
std::optional<int> ParseAnimatNumber(std::string_view text);

// The best animat of the evaluated generation a replay record was kept for.
AnimatChoice EvaluatedBest(const ReplaySource& source);

// Asks for an animat of `offered.generation`, offering `offered.animat`: "Animat of
// generation G " + `purpose` + " (1..240):", naming the offered animat when it is the best
// (" (1..240), by default N, the best of generation G:"). Nothing when the user cancels or the
// answer is no animat number (after a message box saying so).
std::optional<AnimatChoice> AskForAnimat(MainWindow& window, const std::string& caption,
                                         const std::string& purpose, AnimatChoice offered);

// The line a command prints on stderr before it shows an animat: "generation G, animat N"
// and, in brackets, "best, food F", "food F" or "not yet evaluated".
std::string ShownAnimatLine(int generation, int animat, bool best, std::optional<long long> food);

}  // namespace ravlox
