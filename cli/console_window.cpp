/*
 * Shows a program's window output on a terminal: memo lines go to stdout, messages, captions and
 * the progress bar to stderr. The bar is redrawn in place from progress_ and the visible flag, and
 * is drawn only when stderr is a terminal, so redirected output gets no control codes.
 */
#include "cli/console_window.h"

#include <unistd.h>

#include <cstdio>
#include <string>

namespace ravlox::cli {

ConsoleWindow::ConsoleWindow() : progress_on_terminal_(::isatty(STDERR_FILENO) == 1) {}

void ConsoleWindow::Memo2Append(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void ConsoleWindow::ShowMessage(std::string_view text) {
  // Wipes the bar's line first, or the message would be written over it; the next progress call
  // draws the bar again.
  if (progress_on_terminal_ && progress_visible_) std::fputs("\r\033[K", stderr);
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fputc('\n', stderr);
}

void ConsoleWindow::SetCaption(std::string_view caption) {
  if (!verbose) return;
  std::fwrite(caption.data(), 1, caption.size(), stderr);
  std::fputc('\n', stderr);
}

void ConsoleWindow::DrawProgress() {
  if (!progress_on_terminal_ || !progress_visible_) return;
  constexpr int kWidth = 40;
  // Integer scaling to the bar's width: position 120 gives 120 * 40 / 240 = 20 marks. The cap
  // below keeps positions above 240 from lengthening the bar.
  int filled = progress_ * kWidth / 240;
  if (filled > kWidth) filled = kWidth;
  std::string bar(static_cast<std::size_t>(filled), '#');
  bar.resize(kWidth, '.');
  std::fprintf(stderr, "\r[%s] %3d/240", bar.c_str(), progress_);
  std::fflush(stderr);
}

void ConsoleWindow::ProgressBar1SetPosition(int position) {
  progress_ = position;
  DrawProgress();
}

void ConsoleWindow::ProgressBar1Step() {
  ++progress_;
  DrawProgress();
}

void ConsoleWindow::ProgressBar1SetVisible(bool visible) {
  // The old flag is still needed here: the line is wiped only when a shown bar is being hidden, so
  // this comes before the assignment.
  if (progress_on_terminal_ && progress_visible_ && !visible) std::fputs("\r\033[K", stderr);
  progress_visible_ = visible;
  DrawProgress();
}

}  // namespace ravlox::cli
