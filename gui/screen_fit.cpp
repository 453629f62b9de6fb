#include "gui/screen_fit.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <optional>

namespace ravlox::gui {

namespace {

// Before the window manager has framed a window, its frame is unknown; common title bars
// and borders are within these.
constexpr QMargins kGuessedFrame(4, 32, 4, 4);

// between a window and the main window it opens beside
constexpr int kGap = 8;

bool Framed(const QWidget& window) {
  return window.windowHandle() && !window.windowHandle()->frameMargins().isNull();
}

// The frame the window manager gave another window, which a new one will get too.
std::optional<QMargins> KnownFrame(const QWidget& window) {
  for (const QWidget* other : QApplication::topLevelWidgets()) {
    if (other != &window && other->isVisible() && !other->windowFlags().testFlag(Qt::Popup) &&
        Framed(*other))
      return other->windowHandle()->frameMargins();
  }
  return std::nullopt;
}

void Fit(QWidget& window, const QRect& available) {
  const QRect frame = WindowFrame(window);
  const QRect fitted = FitInto(frame, available);
  if (fitted != frame) SetFrame(window, fitted);
}

// Places its window once more when the window manager's frame is known, then goes.
class FrameWatcher : public QObject {
 public:
  FrameWatcher(QWidget& window, std::function<void()> place)
      : QObject(&window), window_(window), place_(std::move(place)) {
    setObjectName("FrameWatcher");
    window.installEventFilter(this);
  }
  void SetPlace(std::function<void()> place) { place_ = std::move(place); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (watched == &window_ &&
        (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize) &&
        Framed(window_)) {
      window_.removeEventFilter(this);
      place_();
      deleteLater();
    }
    return false;
  }

 private:
  QWidget& window_;
  std::function<void()> place_;
};

}  // namespace

QRect FitInto(QRect frame, const QRect& available) {
  frame.setSize(frame.size().boundedTo(available.size()));
  frame.moveLeft(std::clamp(frame.left(), available.left(), available.right() + 1 - frame.width()));
  frame.moveTop(std::clamp(frame.top(), available.top(), available.bottom() + 1 - frame.height()));
  return frame;
}

QRect PlaceBeside(const QRect& window, const QSize& panel, const QRect& available, int gap) {
  QRect frame(QPoint(window.right() + 1 + gap, window.top()), panel);
  if (frame.right() > available.right()) {
    frame.moveRight(window.left() - 1 - gap);
    if (frame.left() < available.left()) frame.moveRight(available.right());
  }
  return FitInto(frame, available);
}

QMargins FrameMargins(const QWidget& window) {
  if (Framed(window)) return window.windowHandle()->frameMargins();
  // hidden after a showing, a window keeps the frame it had, which the window manager
  // gives it again; its window reports none
  const QRect frame = window.frameGeometry(), client = window.geometry();
  const QMargins kept(client.left() - frame.left(), client.top() - frame.top(),
                      frame.right() - client.right(), frame.bottom() - client.bottom());
  if (!kept.isNull()) return kept;
  return KnownFrame(window).value_or(kGuessedFrame);
}

QRect WindowFrame(const QWidget& window) {
  if (Framed(window)) return window.frameGeometry();
  return QRect(window.pos(), window.size().grownBy(FrameMargins(window)));
}

void SetFrame(QWidget& window, const QRect& frame) {
  window.resize(frame.size().shrunkBy(FrameMargins(window)));
  window.move(frame.topLeft());
}

void PlaceWithFrame(QWidget& window, const std::function<void()>& place) {
  place();
  if (Framed(window)) return;
  // only FrameWatcher bears this name
  if (QObject* watcher = window.findChild<QObject*>("FrameWatcher", Qt::FindDirectChildrenOnly)) {
    static_cast<FrameWatcher*>(watcher)->SetPlace(place);
  } else {
    new FrameWatcher(window, place);
  }
}

void KeepOnScreen(QWidget& window, const QScreen& screen) {
  const QRect available = screen.availableGeometry();
  PlaceWithFrame(window, [&window, available] { Fit(window, available); });
}

void PlaceBesideOnce(QWidget& window, const QWidget& main_window) {
  if (window.isVisible()) return;
  const QScreen* screen = main_window.screen();
  if (!screen) return;
  // a widget has its window from its first showing on
  if (window.windowHandle()) {
    KeepOnScreen(window, *screen);
    return;
  }
  const QRect available = screen->availableGeometry();
  PlaceWithFrame(window, [&window, &main_window, available] {
    SetFrame(window, PlaceBeside(WindowFrame(main_window),
                                 window.size().grownBy(FrameMargins(window)), available, kGap));
  });
}

}  // namespace ravlox::gui
