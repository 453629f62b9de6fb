/*
 * Stands in for the application's window and its drawing area, so that code written against
 * MainWindow and DrawingSurface runs in a test with nothing on screen. Output calls end up in
 * public containers, flags and counters that the test reads afterwards, while the answers to
 * dialogs are public fields the test sets beforehand. The window owns one surface and one view
 * record and hands out references to them, so the test and the code under test work on the same
 * objects. The surface never empties its own records; a test that wants only the latest drawing
 * clears them first.
 */
#pragma once
// A main window for tests: records every call, answers dialogs with preset replies.

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/main_window.h"

namespace ravlox::testing {

class RecordingSurface : public DrawingSurface {
 public:
  // One shape for all three operations: what an operation has no use for is zero or empty, so a
  // text call has width and height 0. The methods below fill it by position, so the order of the
  // fields matters.
  struct Call {
    std::string op;  // "fill", "image", "text"
    int left, top, width, height;
    unsigned rgb;
    ImageHandle image;
    std::string text;
  };
  int width = 771, height = 533;
  // Drawing only, in call order; LoadImage adds nothing here.
  std::vector<Call> calls;
  std::vector<std::string> loaded;  // paths given to LoadImage, in order

  int ClientWidth() const override { return width; }
  int ClientHeight() const override { return height; }
  void FillRect(int l, int t, int w, int h, unsigned rgb) override {
    calls.push_back({"fill", l, t, w, h, rgb, 0, {}});
  }
  void DrawImage(ImageHandle image, int l, int t, int w, int h) override {
    calls.push_back({"image", l, t, w, h, 0, image, {}});
  }
  void DrawText(int x, int y, std::string_view text) override {
    calls.push_back({"text", x, y, 0, 0, 0, 0, std::string(text)});
  }
  ImageHandle LoadImage(const std::string& path) override {
    loaded.push_back(path);
    // Taken after the push, so handles start at 1, handle n belongs to loaded[n - 1], and 0 is
    // never given out. Loading one path twice gives two handles.
    return static_cast<ImageHandle>(loaded.size());
  }
};

class RecordingWindow : public MainWindow {
 public:
  std::vector<std::string> memo2;
  std::vector<std::string> memo2_log;  // every line ever appended, clearing or not
  std::vector<std::string> memo1;
  std::vector<std::string> messages;
  std::vector<std::string> captions;
  // The last state set for an item; an item never set is absent, and reading it with [] inserts it
  // as disabled.
  std::map<MenuItem, bool> menu;
  bool memo1_visible = false, memo2_visible = true, progress_visible = false;
  int progress = 0;
  int progress_steps = 0;
  std::vector<std::array<int, 3>> evaluation_progress;  // generation, lives done, best food
  int pending_events = 0;
  bool minimised = false;
  std::string input_answer;
  bool input_cancelled = false;  // InputQuery answers nothing
  struct Question {
    std::string caption, prompt, default_text;
  };
  std::vector<Question> questions;  // every input box, in order
  std::optional<std::string> dialog_answer;
  std::vector<std::string> dialog_titles;
  // runs on every ProcessPendingEvents, as a user's menu choice would
  std::function<void()> on_pending_events;
  RecordingSurface surface;
  WorldViewRecord view;

  void Memo2Append(std::string_view line) override {
    memo2.emplace_back(line);
    memo2_log.emplace_back(line);
  }
  void Memo2Clear() override { memo2.clear(); }
  void Memo2SetVisible(bool v) override { memo2_visible = v; }
  // Splits at '\n' and drops one '\r' before it: "a\r\n\r\nb\n" becomes "a", "" and "b". A newline
  // at the very end starts no further line, and an empty text leaves no lines.
  void Memo1SetText(std::string_view text) override {
    memo1.clear();
    std::string t(text);
    std::size_t pos = 0;
    while (pos < t.size()) {
      std::size_t nl = t.find('\n', pos);
      std::string line = t.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      memo1.push_back(line);
      if (nl == std::string::npos) break;
      pos = nl + 1;
    }
  }
  void Memo1Append(std::string_view line) override { memo1.emplace_back(line); }
  void Memo1SetVisible(bool v) override { memo1_visible = v; }
  void ProgressBar1SetPosition(int p) override { progress = p; }
  void ProgressBar1Step() override {
    ++progress;
    ++progress_steps;
  }
  void ProgressBar1SetVisible(bool v) override { progress_visible = v; }
  void EvaluationProgress(int generation, int lives_done, int best_food) override {
    evaluation_progress.push_back({generation, lives_done, best_food});
  }
  void SetCaption(std::string_view c) override { captions.emplace_back(c); }
  void SetMenuEnabled(MenuItem item, bool enabled) override { menu[item] = enabled; }
  void ShowMessage(std::string_view text) override { messages.emplace_back(text); }
  std::string InputBox(std::string_view caption, std::string_view prompt,
                       std::string_view default_text) override {
    questions.push_back({std::string(caption), std::string(prompt), std::string(default_text)});
    return input_answer;
  }
  std::optional<std::string> InputQuery(std::string_view caption, std::string_view prompt,
                                        std::string_view default_text) override {
    // Asking through InputBox records the question even when the answer is then withheld. The
    // default text is only recorded; an accepted reply is input_answer.
    std::string answer = InputBox(caption, prompt, default_text);
    if (input_cancelled) return std::nullopt;
    return answer;
  }
  std::optional<std::string> OpenDialog(std::string_view title, std::string_view,
                                        std::string_view) override {
    dialog_titles.emplace_back(title);
    return dialog_answer;
  }
  bool IsMinimised() override { return minimised; }
  void ProcessPendingEvents() override {
    // Counted before the hook runs, so a hook can act on the n-th call by comparing pending_events
    // with n.
    ++pending_events;
    if (on_pending_events) on_pending_events();
  }
  DrawingSurface& Surface() override { return surface; }
  WorldViewRecord& View() override { return view; }
};

}  // namespace ravlox::testing
