#include "gui/focused_wheel.h"

#include <QEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QWheelEvent>

namespace ravlox::gui {

FocusedWheelScrollBar::FocusedWheelScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent) {
  setFocusPolicy(Qt::StrongFocus);
  // a setting, as on a slider: Right, Up and the wheel turned up raise it
  setInvertedControls(false);
}

bool FocusedWheelScrollBar::event(QEvent* event) {
  // the scroll bar takes the wheel in event() itself; ignored, it goes on to the page
  if (event->type() == QEvent::Wheel && !hasFocus()) {
    event->ignore();
    return false;
  }
  return QScrollBar::event(event);
}

void FocusedWheelScrollBar::paintEvent(QPaintEvent* event) {
  QScrollBar::paintEvent(event);
  if (!hasFocus()) return;
  QStylePainter painter(this);
  QStyleOptionFocusRect option;
  option.initFrom(this);
  option.rect = rect();
  painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}

FocusedWheelComboBox::FocusedWheelComboBox(QWidget* parent) : QComboBox(parent) {
  setFocusPolicy(Qt::StrongFocus);
}

void FocusedWheelComboBox::wheelEvent(QWheelEvent* event) {
  if (hasFocus()) {
    QComboBox::wheelEvent(event);
  } else {
    event->ignore();
  }
}

}  // namespace ravlox::gui
