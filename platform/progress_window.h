#pragma once
// The few window operations a long procedure below the commands uses to show its progress
// and keep the window alive; the main window extends them.

#include <string_view>

namespace ravlox {

class ProgressWindow {
 public:
  virtual ~ProgressWindow() = default;

  // log memo Memo2
  virtual void Memo2Append(std::string_view line) = 0;
  virtual void Memo2Clear() = 0;
  virtual void Memo2SetVisible(bool visible) = 0;
  // progress bar ProgressBar1 (step 1)
  virtual void ProgressBar1Step() = 0;
  virtual void SetCaption(std::string_view caption) = 0;
  virtual void ProcessPendingEvents() = 0;
};

}  // namespace ravlox
