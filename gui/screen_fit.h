#pragma once
// Keeping windows wholly on the screens people have: rectangles are window frames, title
// bar included, in the screen's coordinates.

#include <QMargins>
#include <QRect>
#include <functional>

class QScreen;
class QWidget;

namespace ravlox::gui {

// `frame` moved into `available`, and shrunk where it is larger.
QRect FitInto(QRect frame, const QRect& available);

// Where a panel of frame size `panel` goes beside the window framed by `window`: `gap`
// pixels to its right, else to its left; where neither has room, at the right of
// `available`, over the window's edge. Always within `available`.
QRect PlaceBeside(const QRect& window, const QSize& panel, const QRect& available, int gap);

// The frame around a top-level window's client area: the window manager's once it has
// framed the window (hidden since, the one it had), else that of another window it has
// framed, else a generous guess at a title bar and borders.
QMargins FrameMargins(const QWidget& window);
// The frame of a top-level window, with the margins above.
QRect WindowFrame(const QWidget& window);

// Moves and sizes the top-level `window` so that its frame is `frame`.
void SetFrame(QWidget& window, const QRect& frame);

// Runs `place`, which sets the top-level window's frame, now and once more when the
// window manager has framed the window, as the guessed frame may differ from its own.
void PlaceWithFrame(QWidget& window, const std::function<void()>& place);

// Keeps the top-level `window` within the available geometry of `screen`.
void KeepOnScreen(QWidget& window, const QScreen& screen);

// Places the hidden top-level `window` for its next showing: beside `main_window` if it
// has never shown, at its present size or as much of it as the screen has room for; else
// where it was last, kept on the screen. A visible window stays where it is.
void PlaceBesideOnce(QWidget& window, const QWidget& main_window);

}  // namespace ravlox::gui
