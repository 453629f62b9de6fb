#pragma once
// The main window of the headless front end: Memo2 lines go to stdout as they are
// appended, message boxes to stderr; nothing is drawn. On a terminal, one line on stderr
// follows the evaluation and the progress bar.

#include <functional>
#include <optional>
#include <string>

#include "app/main_window.h"
#include "cli/support/progress_line.h"

namespace ravlox::cli {

class NullSurface : public DrawingSurface {
 public:
  int ClientWidth() const override { return 771; }
  int ClientHeight() const override { return 533; }
  void FillRect(int, int, int, int, unsigned) override {}
  void DrawImage(ImageHandle, int, int, int, int) override {}
  void DrawText(int, int, std::string_view) override {}
  ImageHandle LoadImage(const std::string&) override { return 0; }
};

class ConsoleWindow : public MainWindow {
 public:
  bool verbose = false;                      // captions to stderr
  std::string input_answer;                  // the input box's answer
  std::optional<std::string> dialog_answer;  // the file dialog's answer
  // Called at every pending-events point, e.g. to turn a signal into Stop.
  std::function<void()> on_pending_events;

  ConsoleWindow();
  void Memo2Append(std::string_view line) override;
  void Memo2Clear() override {}
  void Memo2SetVisible(bool) override {}
  void Memo1SetText(std::string_view) override {}
  void Memo1Append(std::string_view) override {}
  void Memo1SetVisible(bool) override {}
  void ProgressBar1SetPosition(int position) override;
  void ProgressBar1Step() override;
  void ProgressBar1SetVisible(bool visible) override;
  void EvaluationProgress(int generation, int lives_done, int best_food) override;
  void SetCaption(std::string_view caption) override;
  void SetMenuEnabled(MenuItem, bool) override {}
  void ShowMessage(std::string_view text) override;
  std::string InputBox(std::string_view, std::string_view, std::string_view) override {
    return input_answer;
  }
  std::optional<std::string> OpenDialog(std::string_view, std::string_view,
                                        std::string_view) override {
    return dialog_answer;
  }
  bool IsMinimised() override { return true; }
  void ProcessPendingEvents() override {
    if (on_pending_events) on_pending_events();
  }
  DrawingSurface& Surface() override { return surface_; }
  WorldViewRecord& View() override { return view_; }

 private:
  NullSurface surface_;
  WorldViewRecord view_;
  ProgressLine line_;
  std::optional<int> generation_;  // of the evaluation under way or last done
  bool evaluating_ = false;
  bool progress_visible_ = false;
  int progress_ = 0;
};

}  // namespace ravlox::cli
