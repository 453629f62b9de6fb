#pragma once
// Controls of a scrolled page that the mouse wheel changes only once they have the focus
// (a click or Tab): turned over an unfocused one, the wheel scrolls the page, so that a
// setting is not changed by scrolling past it.

#include <QComboBox>
#include <QScrollBar>

namespace ravlox::gui {

class FocusedWheelScrollBar : public QScrollBar {
 public:
  FocusedWheelScrollBar(Qt::Orientation orientation, QWidget* parent);

 protected:
  bool event(QEvent* event) override;
  // the style draws no focus on a scroll bar, yet the arrow keys move the focused one
  void paintEvent(QPaintEvent* event) override;
};

class FocusedWheelComboBox : public QComboBox {
 public:
  explicit FocusedWheelComboBox(QWidget* parent);

 protected:
  void wheelEvent(QWheelEvent* event) override;
};

}  // namespace ravlox::gui
