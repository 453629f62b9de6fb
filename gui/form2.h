#pragma once
// TForm2, the options dialog: not modal; filled from the settings file by the Options
// command, written back by Apply.

#include <QWidget>
#include <array>
#include <string>

#include "gui/dialog_answers.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollBar;

namespace ravlox::gui {

class TForm2 : public QWidget {
 public:
  TForm2();

  // The Options command: fill every control from the settings file, then show the dialog
  // or bring it to the front.
  void ShowFromSettingsFile();
  // Apply.
  void Button1Click();
  // Sets the value label of scroll bar `number` (1..8).
  void ScrollBarChange(int number);

  QScrollBar* ScrollBar(int number) const { return scroll_bars_[number - 1]; }
  QLabel* ValueLabel(int number) const { return value_labels_[number - 1]; }
  QComboBox* ComboBox(int number) const { return combo_boxes_[number - 1]; }
  QCheckBox* CheckBox1;
  QCheckBox* CheckBox2;
  QPushButton* Button1;

  // When set, message boxes are recorded here instead of shown.
  DialogAnswers* preset_answers = nullptr;

 private:
  void ShowError(const std::string& text);
  // Writes one key; false (after a message box) when the file cannot be written.
  bool Write(const char* key, const std::string& value);
  // The selected item of a list, or nothing (after a message box naming the list).
  std::optional<std::string> Selected(int combo_number);

  std::array<QScrollBar*, 8> scroll_bars_{};
  std::array<QLabel*, 8> value_labels_{};
  std::array<QComboBox*, 8> combo_boxes_{};
  bool shown_before_ = false;
};

}  // namespace ravlox::gui
