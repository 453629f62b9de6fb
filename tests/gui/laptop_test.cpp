// The main window and the options dialog on a laptop's screen of 1366 x 768 pixels, and
// the rules that keep windows on a screen.

#include <QtTest/qtestspontaneevent.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/commands.h"
#include "app/run_context.h"
#include "gui/form1.h"
#include "gui/form2.h"
#include "gui/qt_surface.h"
#include "gui/screen_fit.h"
#include "platform/files.h"
#include "settings/world_options.h"
#include "tests/gui/window_test.h"
#include "view/world_view.h"

using ravlox::gui::TForm2;

namespace {

// A turn of the wheel over `widget`, as the window system delivers it: passed on to the
// widget's parents while they ignore it.
void TurnWheel(QWidget* widget, int degrees) {
  // The angle is given in eighths of a degree, so 15 degrees make a delta of 120, the usual notch
  // of a wheel. A negative angle turns the wheel down the page, a positive one up.
  const QPointF centre = QRectF(widget->rect()).center();
  QWheelEvent wheel(centre, widget->mapToGlobal(centre), QPoint(), QPoint(0, degrees * 8),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QSpontaneKeyEvent::setSpontaneous(&wheel);
  // sendEvent() would make it a program's own, which goes to the widget alone
  qApp->notify(widget, &wheel);
}

// The screen's geometry less what the platform reserves for panels and the like; the frames below
// are measured against it, in the same global coordinates.
QRect Available() {
  return QGuiApplication::primaryScreen()->availableGeometry();
}

// The window's frame once it shows with the frame the platform gives it.
QRect ShownFrame(QWidget& window) {
  // A window that its own command has already shown is left as it is, so the test sees the place
  // the command gave it.
  if (!window.isVisible()) window.show();
  // On a timeout the null rectangle comes back. QRect::contains() is false for a null rectangle,
  // so a window that never shows fails the checks on its frame instead of passing them.
  if (!QTest::qWaitForWindowExposed(&window)) return {};
  // Events still queued, such as a late move or resize, are handled before the frame is read.
  QCoreApplication::processEvents();
  return window.frameGeometry();
}

// `widget`, inside `scroll`, lies wholly in its viewport.
bool Reachable(QScrollArea& scroll, QWidget& widget) {
  // mapTo() gives the place relative to the viewport, so the present scroll position is already
  // counted in.
  const QRect shown(widget.mapTo(scroll.viewport(), QPoint(0, 0)), widget.size());
  return scroll.viewport()->rect().contains(shown);
}

}  // namespace

// Qt Test calls initTestCase() once, then init() and cleanup() around each test and each data row,
// so no window outlives the test that used it. The tests click menu handlers of form1_, look at
// the dialog form2_, and read the outcome from context_, the scripted answers_ or the options
// file.
class LaptopTest : public WindowTest {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() {
    UseOwnSettingsFolder();
    // The literal screen sizes and places in the tests rest on this size. A failure here keeps the
    // tests from running at all.
    QCOMPARE(Available().size(), QSize(1366, 768));
  }

  void init() { OpenWindows(); }

  void cleanup() { CloseWindows(); }

  void fitInto_data() {
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("fitted");
    QTest::newRow("inside stays") << QRect(360, 100, 775, 580) << QRect(360, 100, 775, 580);
    // 211 + 590 = 801 is 33 more than 768, so the top goes from 211 to 178 and the size stays.
    QTest::newRow("below the bottom moves up")
        << QRect(360, 211, 775, 590) << QRect(360, 178, 775, 590);
    QTest::newRow("above and left moves in") << QRect(-20, -30, 400, 300) << QRect(0, 0, 400, 300);
    // Only a side longer than the screen is cut: 900 becomes 768 and the top goes to 0, while 239
    // + 890 = 1129 fits and the left stays.
    QTest::newRow("taller shrinks") << QRect(239, -56, 890, 900) << QRect(239, 0, 890, 768);
    // The same across: 1500 becomes 1366 from the left edge 0, and the top of 10 stays, as 10 +
    // 200 fits.
    QTest::newRow("wider shrinks") << QRect(100, 10, 1500, 200) << QRect(0, 10, 1366, 200);
  }

  void fitInto() {
    QFETCH(QRect, frame);
    QFETCH(QRect, fitted);
    QCOMPARE(ravlox::gui::FitInto(frame, QRect(0, 0, 1366, 768)), fitted);
  }

  void placeBeside_data() {
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QRect>("panel");
    // The panel starts at the window's right edge plus the gap of 8: 806 + 8 = 814, and 814 + 420
    // = 1234 is still within 1366.
    QTest::newRow("room on the right") << QRect(0, 0, 806, 686) << QRect(814, 0, 420, 560);
    // On the right the panel would end at 460 + 775 + 8 + 420 = 1663, past 1366; on the left it
    // starts at 460 - 8 - 420 = 32.
    QTest::newRow("room on the left only") << QRect(460, 178, 775, 590) << QRect(32, 178, 420, 560);
    // With no room on either side the panel covers the window, set against the right edge: 1366 -
    // 420 = 946.
    QTest::newRow("no room: over the right edge")
        << QRect(0, 0, 1366, 768) << QRect(946, 0, 420, 560);
    // On the right the panel would end at 1428, so it goes left, to 700 - 8 - 420 = 272. Level
    // with the window its bottom would be at 1060, so the top rises to 768 - 560 = 208.
    QTest::newRow("low window: the panel rises")
        << QRect(700, 500, 300, 200) << QRect(272, 208, 420, 560);
  }

  void placeBeside() {
    QFETCH(QRect, window);
    QFETCH(QRect, panel);
    // Only the size of the expected panel goes in; its place has to come out of the call.
    QCOMPARE(ravlox::gui::PlaceBeside(window, panel.size(), QRect(0, 0, 1366, 768), 8), panel);
  }

  void mainWindowStaysOnTheScreen() {
    // at its design place, 360, 211, the bottom of a frame with a common title bar
    // would be below the screen's
    const QRect frame = ShownFrame(*form1_);
    QVERIFY2(Available().contains(frame), qPrintable(QString("frame %1,%2 %3x%4")
                                                         .arg(frame.x())
                                                         .arg(frame.y())
                                                         .arg(frame.width())
                                                         .arg(frame.height())));
    // The design's left edge fits and is kept; only the top changes, and the client area below
    // keeps its full size, so the frame is moved rather than shrunk.
    QCOMPARE(frame.left(), 360);
    QVERIFY(frame.top() < 211);
    QCOMPARE(form1_->centralWidget()->size(), QSize(771, 533));
  }

  void optionsDialogIsWhollyOnTheScreen() {
    form1_->show();
    form1_->Options1Click();
    const QRect frame = ShownFrame(*form2_);
    QVERIFY(Available().contains(frame));
    // the controls keep their places in the design's client area, which scrolls down
    QCOMPARE(form2_->Button1->geometry(), QRect(336, 828, 75, 33));
    // Apply ends at 828 + 33 = 861, below a screen 768 high, so it can only be reached because the
    // full design area sits inside the scroll area.
    QCOMPARE(form2_->Scroll->widget()->size(), TForm2::kClientSize);
    QCOMPARE(form2_->Scroll->horizontalScrollBar()->maximum(), 0);
    // A scroll bar's range is the content's height less the viewport's, so the last position shows
    // the very bottom of the design.
    QCOMPARE(form2_->Scroll->verticalScrollBar()->maximum(),
             TForm2::kClientSize.height() - form2_->Scroll->viewport()->height());
    // Apply can be reached
    form2_->Scroll->ensureWidgetVisible(form2_->Button1);
    // Both rectangles are taken in global coordinates, so one value can be tested against the
    // viewport and against the screen.
    const QRect apply(form2_->Button1->mapToGlobal(QPoint(0, 0)), form2_->Button1->size());
    const QRect viewport(form2_->Scroll->viewport()->mapToGlobal(QPoint(0, 0)),
                         form2_->Scroll->viewport()->size());
    QVERIFY(viewport.contains(apply));
    QVERIFY(Available().contains(apply));
  }

  void wheelOverAnUnfocusedControlScrollsThePage() {
    form1_->Options1Click();
    QVERIFY(QTest::qWaitForWindowExposed(form2_.get()));
    QScrollBar* page = form2_->Scroll->verticalScrollBar();
    std::vector<QWidget*> controls;
    for (int n = 1; n <= 8; ++n) controls.push_back(form2_->ScrollBar(n));
    for (int n = 1; n <= 8; ++n) controls.push_back(form2_->ComboBox(n));
    for (QWidget* control : controls) {
      // Sliders and lists have no common base class with a value, so the cast picks value() for
      // the one and currentIndex() for the other.
      const int value = qobject_cast<QScrollBar*>(control)
                            ? qobject_cast<QScrollBar*>(control)->value()
                            : qobject_cast<QComboBox*>(control)->currentIndex();
      // The focus is put elsewhere in each round, because a control that has it may take the wheel
      // itself.
      form2_->Button1->setFocus();
      // From the middle the page has room to move either way.
      page->setValue(page->maximum() / 2);
      const int page_before = page->value();
      TurnWheel(control, -15);
      QVERIFY2(page->value() > page_before, qPrintable(control->objectName()));
      // Two turns up follow the one down: had the control taken the wheel, one turn each way could
      // cancel out and hide it.
      TurnWheel(control, 15);
      TurnWheel(control, 15);
      const int after = qobject_cast<QScrollBar*>(control)
                            ? qobject_cast<QScrollBar*>(control)->value()
                            : qobject_cast<QComboBox*>(control)->currentIndex();
      QVERIFY2(after == value, qPrintable(control->objectName()));
    }
    // a focused slider takes the wheel
    form2_->ScrollBar(1)->setFocus();
    const int value = form2_->ScrollBar(1)->value();
    TurnWheel(form2_->ScrollBar(1), 15);
    QVERIFY(form2_->ScrollBar(1)->value() != value);
  }

  void tabGoesThroughTheControlsInReadingOrder() {
    form1_->Options1Click();
    // The window must be active and not just exposed, since focusWidget() is null without an
    // active window and is dereferenced below.
    QVERIFY(QTest::qWaitForWindowActive(form2_.get()));
    const QStringList reading = {"ComboBox5",  "ComboBox2",  "ComboBox1",  "ComboBox3",
                                 "ComboBox6",  "ComboBox4",  "CheckBox1",  "ScrollBar8",
                                 "ScrollBar7", "ScrollBar6", "ComboBox7",  "ComboBox8",
                                 "CheckBox2",  "ScrollBar1", "ScrollBar2", "ScrollBar3",
                                 "ScrollBar4", "ScrollBar5", "Button1"};
    QStringList reached = {QApplication::focusWidget()->objectName()};
    // One Tab for each of the 19 names leads from the first control round to it again, so
    // `reached` ends with 20 names and the wrap is checked too.
    for (qsizetype i = 0; i < reading.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      reached << QApplication::focusWidget()->objectName();
      // each one in view when it has the focus
      QVERIFY2(Reachable(*form2_->Scroll, *QApplication::focusWidget()),
               qPrintable(reached.back()));
    }
    QCOMPARE(reached, reading + QStringList{reading.front()});
  }

  void arrowsMoveAFocusedSlider() {
    form1_->Options1Click();
    QVERIFY(QTest::qWaitForWindowActive(form2_.get()));
    for (int n = 1; n <= 8; ++n) {
      QScrollBar* bar = form2_->ScrollBar(n);
      bar->setFocus();
      const int value = bar->value();
      QTest::keyClick(bar, Qt::Key_Right);
      // One key press is a step of exactly 1, and the opposite key brings the old value back.
      QCOMPARE(bar->value(), value + 1);
      QTest::keyClick(bar, Qt::Key_Left);
      QCOMPARE(bar->value(), value);
    }
  }

  void escapeClosesWithoutApplyingAndReturnApplies() {
    form1_->Options1Click();
    QVERIFY(QTest::qWaitForWindowActive(form2_.get()));
    form2_->ScrollBar(1)->setFocus();
    QTest::keyClick(form2_->ScrollBar(1), Qt::Key_Right);
    // The slider stands at 26 by now; Escape must drop that, so no options file is written and the
    // setting stays 25.
    QTest::keyClick(form2_->ScrollBar(1), Qt::Key_Escape);
    QVERIFY(form2_->isHidden());
    QVERIFY(!ravlox::FileExists(context_->Settings.OptionsFile));
    QCOMPARE(context_->Settings.WorldOptions.rcp_bias, 25);
    // shown again, it shows the file's values
    form1_->Options1Click();
    QVERIFY(QTest::qWaitForWindowActive(form2_.get()));
    QCOMPARE(form2_->ScrollBar(1)->value(), 25);
    form2_->ScrollBar(1)->setFocus();
    QTest::keyClick(form2_->ScrollBar(1), Qt::Key_Right);
    // Return is sent to the slider, not to the button, and must still apply the 26.
    QTest::keyClick(form2_->ScrollBar(1), Qt::Key_Return);
    QVERIFY(form2_->isHidden());
    QCOMPARE(context_->Settings.WorldOptions.rcp_bias, 26);
  }

  void applyRefusingAListScrollsToIt() {
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the dialog reads it.
    std::ofstream(context_->Settings.OptionsFile, std::ios::binary)
        << "[Main]\r\nWorldType=Maze1\r\n";
    form1_->Options1Click();
    QVERIFY(QTest::qWaitForWindowExposed(form2_.get()));
    // Going to Apply first moves the page away from its top, as a user would have to.
    form2_->Scroll->ensureWidgetVisible(form2_->Button1);
    form2_->Button1Click();
    QCOMPARE(answers_.errors.size(), std::size_t{1});
    const QRect list(form2_->ComboBox(5)->mapTo(form2_->Scroll->viewport(), QPoint(0, 0)),
                     form2_->ComboBox(5)->size());
    QVERIFY(form2_->Scroll->viewport()->rect().contains(list));
  }

  void optionsDialogIsCentredEachTimeItIsShown() {
    form1_->Options1Click();
    const QRect first = ShownFrame(*form2_);
    // Two pixels are allowed for the rounding when a size or a margin is odd.
    QVERIFY(std::abs(first.center().x() - Available().center().x()) <= 2);
    QVERIFY(std::abs(first.center().y() - Available().center().y()) <= 2);
    // Moved into the corner, the dialog can only match `first` again if showing it places it anew.
    form2_->move(0, 0);
    form2_->Button1Click();  // Apply hides it
    QVERIFY(form2_->isHidden());
    form1_->Options1Click();
    QCOMPARE(ShownFrame(*form2_), first);
    // scrolled to the top, whatever was seen last
    form2_->Scroll->verticalScrollBar()->setValue(200);
    // close() is the other way to hide the dialog, this time without Apply.
    form2_->close();
    form1_->Options1Click();
    QCOMPARE(ShownFrame(*form2_), first);
    QCOMPARE(form2_->Scroll->verticalScrollBar()->value(), 0);
  }
};

QTEST_MAIN(LaptopTest)
#include "laptop_test.moc"
