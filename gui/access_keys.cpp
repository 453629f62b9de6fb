/*
 * Filters the key presses of a menu: where several visible items share the pressed mnemonic and
 * exactly one is enabled, that item is made active and a Return key sent to the menu chooses it.
 * Other key presses go on to Qt's own handling.
 */
#include "gui/access_keys.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>

namespace ravlox::gui {

namespace {

class SharedKeyFilter : public QObject {
 public:
  // The menu is the parent, so the filter is deleted along with it.
  explicit SharedKeyFilter(QMenu& menu) : QObject(&menu), menu_(menu) {
    menu.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != &menu_ || event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->text().size() != 1 || (key->modifiers() & ~(Qt::AltModifier | Qt::ShiftModifier)))
      return false;
    // Qt's codes for letter keys are the upper case characters, so "s" has to become "S" to match.
    const int pressed = key->text().at(0).toUpper().unicode();
    int sharing = 0;
    QAction* enabled = nullptr;
    for (QAction* action : menu_.actions()) {
      if (action->isSeparator() || !action->isVisible()) continue;
      const QKeySequence mnemonic = QKeySequence::mnemonic(action->text());
      if (mnemonic.isEmpty() || mnemonic[0].key() != pressed) continue;
      ++sharing;
      if (action->isEnabled()) {
        if (enabled) return false;  // two enabled: Qt moves between them
        enabled = action;
      }
    }
    if (sharing < 2 || !enabled) return false;
    menu_.setActiveAction(enabled);
    // This event passes through the filter too, but it carries no text and so is left to the menu.
    QKeyEvent choose(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(&menu_, &choose);
    return true;
  }

 private:
  QMenu& menu_;
};

}  // namespace

void ChooseEnabledItemOfSharedKey(QMenu& menu) {
  new SharedKeyFilter(menu);
}

}  // namespace ravlox::gui
