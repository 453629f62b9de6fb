#pragma once
// One line on a terminal that is redrawn in place: a phase's count done (animats of 240,
// frames of a video), its elapsed time and an estimate of what is left. It draws nothing
// when off a terminal.

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>

#include "brain/animat_record.h"

namespace ravlox::cli {

class ProgressLine {
 public:
  ProgressLine(std::FILE* out, bool on_terminal) : out_(out), on_terminal_(on_terminal) {}
  // A new phase: "generation 3: evaluation", of `total` things called `unit`; its clock
  // starts now.
  void Begin(std::string label, int total = kAnimats, std::string unit = "animats");
  // Redraws with `done` of the total and the extra text, at most ten times a second but
  // always first in a phase and at its end.
  void Show(int done, std::string_view extra = {});
  // Wipes the line, so that other output starts on a clean line; the next Show draws again.
  void Clear();

 private:
  using Clock = std::chrono::steady_clock;
  std::FILE* out_;
  bool on_terminal_;
  bool drawn_ = false;
  std::string label_;
  int total_ = kAnimats;
  std::string unit_;
  Clock::time_point start_;
  Clock::time_point last_draw_;
};

// "4.2 s", "3 min 07 s", "2 h 05 min".
std::string FormatSeconds(double seconds);

// The text of the line: "LABEL DONE/TOTAL UNIT[EXTRA], 4.2 s elapsed, about 8.1 s left";
// no estimate before the first one is done.
std::string ProgressText(std::string_view label, int done, int total, std::string_view unit,
                         std::string_view extra, double elapsed_seconds);

}  // namespace ravlox::cli
