#pragma once
// The main-window operations the core needs, and the drawing surface of the world view.
// The desktop window, the headless front end and the tests each implement them.

#include <optional>
#include <string>
#include <string_view>

namespace ravlox {

// Colours are 0xRRGGBB.
constexpr unsigned kBlack = 0x000000;

// A handle of a decoded image; 0 is the empty image, which draws nothing.
using ImageHandle = int;

class DrawingSurface {
 public:
  virtual ~DrawingSurface() = default;
  virtual int ClientWidth() const = 0;
  virtual int ClientHeight() const = 0;
  virtual void FillRect(int left, int top, int width, int height, unsigned rgb) = 0;
  // Draws the image stretched into the rectangle, blended by its alpha.
  virtual void DrawImage(ImageHandle image, int left, int top, int width, int height) = 0;
  // Writes a text with its top-left corner at (x, y).
  virtual void DrawText(int x, int y, std::string_view text) = 0;
  // Decodes a PNG file; raises an error naming the file when it cannot be read or decoded.
  virtual ImageHandle LoadImage(const std::string& path) = 0;
};

// The items of the main menu whose state the commands change.
enum class MenuItem {
  kOpen1,
  kOptions1,
  kExit1,
  kNewRun1,
  kLoadFromFile1,
  kStop,
  kAddDelay1,
  kRemoveDelay1,
  kReduceDelay1
};

class MainWindow {
 public:
  virtual ~MainWindow() = default;

  // log memo Memo2
  virtual void Memo2Append(std::string_view line) = 0;
  virtual void Memo2Clear() = 0;
  virtual void Memo2SetVisible(bool visible) = 0;
  // statistics memo Memo1
  virtual void Memo1SetText(std::string_view text) = 0;
  virtual void Memo1Append(std::string_view line) = 0;
  virtual void Memo1SetVisible(bool visible) = 0;
  // progress bar ProgressBar1 (range 0..240, step 1)
  virtual void ProgressBar1SetPosition(int position) = 0;
  virtual void ProgressBar1Step() = 0;
  virtual void ProgressBar1SetVisible(bool visible) = 0;
  // The evaluation's progress: lives done of 240 and the most food eaten so far. The
  // window shows it in its caption; the headless front end shows it on a terminal.
  virtual void EvaluationProgress(int /*generation*/, int /*lives_done*/, int /*best_food*/) {}

  virtual void SetCaption(std::string_view caption) = 0;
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
  virtual void ProcessPendingEvents() = 0;
  // The world view: the whole client area.
  virtual DrawingSurface& Surface() = 0;
};

}  // namespace ravlox
