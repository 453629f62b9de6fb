/*
 * Sends the program's window calls to the console: appended lines to stdout, messages and captions
 * to stderr. A single progress line on stderr serves both evaluation and progress bar, so it is
 * cleared before other text is printed.
 */
#include "cli/support/console_window.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "brain/animat_record.h"

namespace ravlox::cli {

ConsoleWindow::ConsoleWindow() : line_(stderr, ::isatty(STDERR_FILENO) == 1) {}

// The flush after each line lets a reader of a pipe see it at once.
void ConsoleWindow::Memo2Append(std::string_view line) {
  line_.Clear();
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void ConsoleWindow::ShowMessage(std::string_view text) {
  line_.Clear();
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fputc('\n', stderr);
}

void ConsoleWindow::SetCaption(std::string_view caption) {
  if (!verbose) return;
  line_.Clear();
  std::fwrite(caption.data(), 1, caption.size(), stderr);
  std::fputc('\n', stderr);
}

void ConsoleWindow::EvaluationProgress(int generation, int lives_done, int best_food) {
  // Restarts the label and the clock once per evaluation, not on each call.
  if (!evaluating_ || generation_ != generation) {
    generation_ = generation;
    evaluating_ = true;
    line_.Begin("generation " + std::to_string(generation) + ": evaluation");
  }
  line_.Show(lives_done, ", best food " + std::to_string(best_food));
  if (lives_done >= kAnimats) {
    evaluating_ = false;
    line_.Clear();
  }
}

// The position is kept while the bar is hidden, so that showing it later starts from the right
// count.
void ConsoleWindow::ProgressBar1SetPosition(int position) {
  progress_ = position;
  if (progress_visible_) line_.Show(progress_);
}

void ConsoleWindow::ProgressBar1Step() {
  ++progress_;
  if (progress_visible_) line_.Show(progress_);
}

void ConsoleWindow::ProgressBar1SetVisible(bool visible) {
  // Showing a visible bar again must not restart its clock.
  if (visible && !progress_visible_) {
    // the run breeds after an evaluation; New Run creates a population
    evaluating_ = false;
    line_.Begin(generation_ ? "generation " + std::to_string(*generation_) + ": breeding"
                            : std::string("new population"));
    line_.Show(progress_);
  } else if (!visible) {
    line_.Clear();
  }
  progress_visible_ = visible;
}

}  // namespace ravlox::cli
