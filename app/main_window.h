#pragma once
// The main-window operations the commands need, beyond those of the progress window, and the
// drawing surface of the world view. The desktop window, the headless front end and the tests
// each implement them.

#include <optional>
#include <string>
#include <string_view>

#include "app/menu_state.h"
#include "platform/progress_window.h"
#include "view/drawing_surface.h"
#include "view/world_view.h"

namespace ravlox {

// The log memo, the progress bar's step, the caption and pending events are the progress
// window's.
class MainWindow : public ProgressWindow {
 public:
  // statistics memo Memo1
  virtual void Memo1SetText(std::string_view text) = 0;
  virtual void Memo1Append(std::string_view line) = 0;
  virtual void Memo1SetVisible(bool visible) = 0;
  // progress bar ProgressBar1 (range 0..240)
  virtual void ProgressBar1SetPosition(int position) = 0;
  virtual void ProgressBar1SetVisible(bool visible) = 0;
  // The evaluation's progress: lives done of 240 and the most food eaten so far. The
  // window shows it in its caption; the headless front end shows it on a terminal.
  virtual void EvaluationProgress(int /*generation*/, int /*lives_done*/, int /*best_food*/) {}

  // one item of the menu; the commands set them through EnterMenuState
  virtual void SetMenuEnabled(MenuItem item, bool enabled) = 0;
  virtual void ShowMessage(std::string_view text) = 0;
  // A message box telling of an error; a plain one where the window has no other kind.
  virtual void ShowError(std::string_view text) { ShowMessage(text); }
  // The entered text; the default text when cancelled.
  virtual std::string InputBox(std::string_view caption, std::string_view prompt,
                               std::string_view default_text) = 0;
  // The entered text, or nothing when cancelled; a window that cannot be cancelled answers
  // as its input box does.
  virtual std::optional<std::string> InputQuery(std::string_view caption, std::string_view prompt,
                                                std::string_view default_text) {
    return InputBox(caption, prompt, default_text);
  }
  // OpenDialog1: the chosen file's full name, or nothing when cancelled. `initial_name`
  // empty keeps the name the dialog last held.
  virtual std::optional<std::string> OpenDialog(std::string_view title, std::string_view filter,
                                                std::string_view initial_name) = 0;
  virtual bool IsMinimised() = 0;
  // The world view: the whole client area.
  virtual DrawingSurface& Surface() = 0;
  // The world view's geometry, sprites and barrier-picture draws, for Surface().
  virtual WorldViewRecord& View() = 0;
};

}  // namespace ravlox
