#pragma once
// TForm2, the options dialog: not modal; filled from the settings file by the Options
// command, written back by Apply, at any time: a run takes the settings at its next phase.

#include <QWidget>
#include <array>
#include <cstddef>
#include <string>

#include "gui/dialog_answers.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QScreen;
class QScrollArea;
class QScrollBar;

namespace ravlox {
struct SettingsRecord;
}

namespace ravlox::gui {

// The array slot of control `number` (1..8).
inline std::size_t ControlSlot(int number) {
  return static_cast<std::size_t>(number - 1);
}

class TForm2 : public QWidget {
 public:
  // Reads and writes the stored settings of `settings`.
  explicit TForm2(SettingsRecord& settings);

  // The client area of the design, which holds every control at its place.
  static constexpr QSize kClientSize{888, 879};

  // The Options command: fill every control from the settings file, then show the dialog
  // centred on `screen` or bring it to the front.
  void ShowFromSettingsFile(const QScreen* screen);
  // Apply.
  void Button1Click();
  // Sets the value label of scroll bar `number` (1..8).
  void ScrollBarChange(int number);

  QScrollBar* ScrollBar(int number) const { return scroll_bars_[ControlSlot(number)]; }
  QLabel* ValueLabel(int number) const { return value_labels_[ControlSlot(number)]; }
  QComboBox* ComboBox(int number) const { return combo_boxes_[ControlSlot(number)]; }
  QCheckBox* CheckBox1;
  QCheckBox* CheckBox2;
  QPushButton* Button1;
  // holds the client area, scrolled where the screen is smaller than the design
  QScrollArea* Scroll;

  // When set, message boxes are recorded here instead of shown.
  DialogAnswers* preset_answers = nullptr;

 private:
  void ShowError(const std::string& text);
  // Writes one key; false (after a message box) when the file cannot be written.
  bool Write(const char* key, const std::string& value);
  // The selected item of a list, or nothing (after a message box naming the list).
  std::optional<std::string> Selected(int combo_number);
  // The dialog at the design's size, or as much of it as the screen has room for, centred.
  void FitTo(const QRect& available);

  SettingsRecord& settings_;
  std::array<QScrollBar*, 8> scroll_bars_{};
  std::array<QLabel*, 8> value_labels_{};
  std::array<QComboBox*, 8> combo_boxes_{};
};

}  // namespace ravlox::gui
