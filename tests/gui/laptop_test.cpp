// The main window and the options dialog on a laptop's screen of 1366 x 768 pixels, and
// the rules that keep windows on a screen.

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <memory>

#include "app/commands.h"
#include "app/run_context.h"
#include "gui/form1.h"
#include "gui/form2.h"
#include "gui/qt_surface.h"
#include "gui/screen_fit.h"
#include "platform/files.h"
#include "settings/world_options.h"
#include "view/world_view.h"

using ravlox::gui::DialogAnswers;
using ravlox::gui::QtSurface;
using ravlox::gui::TForm1;
using ravlox::gui::TForm2;

namespace {

QRect Available() {
  return QGuiApplication::primaryScreen()->availableGeometry();
}

// The window's frame once it shows with the frame the platform gives it.
QRect ShownFrame(QWidget& window) {
  if (!window.isVisible()) window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return {};
  QCoreApplication::processEvents();
  return window.frameGeometry();
}

}  // namespace

class LaptopTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() {
    QVERIFY(config_.isValid());
    qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    QCOMPARE(Available().size(), QSize(1366, 768));
  }

  void init() {
    std::filesystem::remove(ravlox::JoinPath(ravlox::DefaultOptionsFolder(), "WorldOptions.ini"));
    context_ = std::make_unique<ravlox::RunContext>();
    ravlox::StartUp(*context_, ravlox::DefaultOptionsFolder());
    surface_ = std::make_unique<QtSurface>(771, 533);
    view_ = std::make_unique<ravlox::WorldViewRecord>();
    view_->GraphicsFolder = RAVLOX_GRAPHICS_FOLDER;
    ravlox::LoadSprites(*surface_, *view_, context_->Settings.WorldOptions);
    form1_ = std::make_unique<TForm1>(*context_, *surface_, *view_);
    form2_ = std::make_unique<TForm2>(context_->Settings);
    form1_->SetOptionsDialog(form2_.get());
    answers_ = DialogAnswers{};
    form1_->preset_answers = &answers_;
    form2_->preset_answers = &answers_;
    form1_->end_program = [] {};
  }

  void cleanup() {
    form2_.reset();
    form1_.reset();
    view_.reset();
    surface_.reset();
  }

  void fitInto_data() {
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("fitted");
    const QRect screen(0, 0, 1366, 768);
    QTest::newRow("inside stays") << QRect(360, 100, 775, 580) << QRect(360, 100, 775, 580);
    QTest::newRow("below the bottom moves up")
        << QRect(360, 211, 775, 590) << QRect(360, 178, 775, 590);
    QTest::newRow("above and left moves in") << QRect(-20, -30, 400, 300) << QRect(0, 0, 400, 300);
    QTest::newRow("taller shrinks") << QRect(239, -56, 890, 900) << QRect(239, 0, 890, 768);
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
    const QSize panel(420, 560);
    QTest::newRow("room on the right") << QRect(0, 0, 806, 686) << QRect(814, 0, 420, 560);
    QTest::newRow("room on the left only") << QRect(460, 178, 775, 590) << QRect(32, 178, 420, 560);
    QTest::newRow("no room: over the right edge")
        << QRect(0, 0, 1366, 768) << QRect(946, 0, 420, 560);
    QTest::newRow("low window: the panel rises")
        << QRect(700, 500, 300, 200) << QRect(272, 208, 420, 560);
  }

  void placeBeside() {
    QFETCH(QRect, window);
    QFETCH(QRect, panel);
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
    QCOMPARE(form2_->Scroll->widget()->size(), TForm2::kClientSize);
    QCOMPARE(form2_->Scroll->horizontalScrollBar()->maximum(), 0);
    QCOMPARE(form2_->Scroll->verticalScrollBar()->maximum(),
             TForm2::kClientSize.height() - form2_->Scroll->viewport()->height());
    // Apply can be reached
    form2_->Scroll->ensureWidgetVisible(form2_->Button1);
    const QRect apply(form2_->Button1->mapToGlobal(QPoint(0, 0)), form2_->Button1->size());
    const QRect viewport(form2_->Scroll->viewport()->mapToGlobal(QPoint(0, 0)),
                         form2_->Scroll->viewport()->size());
    QVERIFY(viewport.contains(apply));
    QVERIFY(Available().contains(apply));
  }

  void optionsDialogIsCentredEachTimeItIsShown() {
    form1_->Options1Click();
    const QRect first = ShownFrame(*form2_);
    QVERIFY(std::abs(first.center().x() - Available().center().x()) <= 2);
    QVERIFY(std::abs(first.center().y() - Available().center().y()) <= 2);
    form2_->move(0, 0);
    form2_->Button1Click();  // Apply hides it
    QVERIFY(form2_->isHidden());
    form1_->Options1Click();
    QCOMPARE(ShownFrame(*form2_), first);
  }

 private:
  QTemporaryDir config_;
  DialogAnswers answers_;
  std::unique_ptr<QtSurface> surface_;
  std::unique_ptr<ravlox::WorldViewRecord> view_;
  std::unique_ptr<ravlox::RunContext> context_;
  std::unique_ptr<TForm1> form1_;
  std::unique_ptr<TForm2> form2_;
};

QTEST_MAIN(LaptopTest)
#include "laptop_test.moc"
