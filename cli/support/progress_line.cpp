/*
 * Draws a progress line that rewrites itself in place. Begin sets the label and starts the clock,
 * Show redraws at a limited rate, and Clear removes the line before other output.
 */
#include "cli/support/progress_line.h"

#include <cmath>

namespace ravlox::cli {

// Examples: 75.4 gives "1 min 15 s", and 3725 gives "1 h 02 min".
std::string FormatSeconds(double seconds) {
  char text[32];
  if (seconds < 60) {
    std::snprintf(text, sizeof text, "%.1f s", seconds);
  } else if (seconds < 3600) {
    const long s = std::lround(seconds);
    std::snprintf(text, sizeof text, "%ld min %02ld s", s / 60, s % 60);
  } else {
    const long m = std::lround(seconds / 60);
    std::snprintf(text, sizeof text, "%ld h %02ld min", m / 60, m % 60);
  }
  return text;
}

std::string ProgressText(std::string_view label, int done, int total, std::string_view unit,
                         std::string_view extra, double elapsed_seconds) {
  // appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on "text" + string
  std::string text(label);
  text += ' ';
  text += std::to_string(done);
  text += '/';
  text += std::to_string(total);
  text += ' ';
  text += unit;
  text += extra;
  text += ", ";
  text += FormatSeconds(elapsed_seconds);
  text += " elapsed";
  // The estimate assumes an even pace: 60 of 240 done in 30 s leaves 30 * 180 / 60 = 90 s. Testing
  // done > 0 avoids a division by zero.
  if (done > 0 && done < total) {
    text += ", about ";
    text += FormatSeconds(elapsed_seconds * (total - done) / done);
    text += " left";
  }
  return text;
}

void ProgressLine::Begin(std::string label, int total, std::string unit) {
  label_ = std::move(label);
  total_ = total;
  unit_ = std::move(unit);
  start_ = Clock::now();
  last_draw_ = {};  // the phase's first Show draws
}

void ProgressLine::Show(int done, std::string_view extra) {
  if (!on_terminal_) return;
  const Clock::time_point now = Clock::now();
  // At most ten redraws a second, but the final count is drawn regardless.
  if (done < total_ && now - last_draw_ < std::chrono::milliseconds(100)) return;
  last_draw_ = now;
  const std::string text = ProgressText(label_, done, total_, unit_, extra,
                                        std::chrono::duration<double>(now - start_).count());
  // Returns to the first column and erases the line, so a shorter text leaves no remains of a
  // longer one.
  std::fprintf(out_, "\r\033[K%s", text.c_str());
  std::fflush(out_);
  drawn_ = true;
}

void ProgressLine::Clear() {
  if (!drawn_) return;
  std::fputs("\r\033[K", out_);
  std::fflush(out_);
  drawn_ = false;
}

}  // namespace ravlox::cli
