// Every window and dialog of the desktop program on the screen the test runs on (a
// laptop's 1366 x 768, a small laptop's 1280 x 720, or 1920 x 1080 at a scale of 2, as
// tests/gui/CMakeLists.txt chooses): each lies within the screen's available geometry,
// its frame included, and the controls at its bottom can be reached.

#include <QAbstractScrollArea>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <string>

#include "app/commands.h"
#include "app/run_context.h"
#include "app/run_control.h"
#include "brain/animat_record.h"
#include "gui/brain_window.h"
#include "gui/experiment_plot_window.h"
#include "gui/fitness_plot_window.h"
#include "gui/form1.h"
#include "gui/form2.h"
#include "gui/qt_surface.h"
#include "gui/replay_window.h"
#include "platform/files.h"
#include "platform/random.h"
#include "settings/world_options.h"
#include "tests/gui/modal_dialog.h"
#include "tests/gui/window_test.h"
#include "tests/support/recording_window.h"
#include "view/world_view.h"

namespace {

QRect Available() {
  return QGuiApplication::primaryScreen()->availableGeometry();
}

// The text of a failed check, for example "890x768 at 239,0 on 1366x768": the rectangle first,
// then the size of the available screen.
QString Describe(const QRect& r) {
  return QString("%1x%2 at %3,%4 on %5x%6")
      .arg(r.width())
      .arg(r.height())
      .arg(r.x())
      .arg(r.y())
      .arg(Available().width())
      .arg(Available().height());
}

// The window's frame once it shows, as the platform frames it.
QRect ShownFrame(QWidget& window) {
  // The window is not shown from here: the command under test has to do that. If it doesn't, the
  // null rectangle returned fails the check, as QRect::contains() is false for it.
  if (!QTest::qWaitForWindowExposed(&window)) return {};
  QCoreApplication::processEvents();
  return window.frameGeometry();
}

// `widget`, scrolled into view inside `scroll`, lies in its viewport and on the screen.
bool Reachable(QScrollArea& scroll, QWidget& widget) {
  scroll.ensureWidgetVisible(&widget);
  // Scrolling may leave moves and layout in the queue; they are handled before the places are
  // read.
  QCoreApplication::processEvents();
  const QRect shown(widget.mapToGlobal(QPoint(0, 0)), widget.size());
  const QRect viewport(scroll.viewport()->mapToGlobal(QPoint(0, 0)), scroll.viewport()->size());
  // Both are needed: a widget can lie in the viewport while that part of the viewport is off the
  // screen.
  return viewport.contains(shown) && Available().contains(shown);
}

}  // namespace

// A macro, so that the return inside QVERIFY2 leaves the test itself. The argument stands in it
// twice and may be evaluated twice, so pass only what can be repeated, as ShownFrame() can.
#define VERIFY_ON_SCREEN(frame) QVERIFY2(Available().contains(frame), qPrintable(Describe(frame)))

// initTestCase() makes the files once: a population with one evaluated generation and a small
// experiment. Each test then opens them through the menu handlers of fresh windows and measures
// what appears. Dialogs that block are handled in two ways: by queued answers_, or, with
// preset_answers set to null, as real dialogs closed by AnswerModalWhenShown().
class ScreensTest : public WindowTest {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() {
    // Sizes in Qt's device-independent pixels: 1920 x 1080 at a scale of 2 is 960 x 540, the
    // smallest of the three.
    const QList<QSize> screens = {{1366, 768}, {1280, 720}, {960, 540}};
    QVERIFY2(screens.contains(Available().size()), qPrintable(Describe(Available())));
    UseOwnSettingsFolder();
    // This context serves only to make the files and ends with the function; the tests' windows
    // use a context of their own and share nothing with it but the files.
    const auto run = std::make_unique<ravlox::RunContext>();
    ravlox::StartUp(*run, ravlox::DefaultOptionsFolder());
    // A fixed seed, set before the population is created, gives the same animats in each run of
    // the test.
    ravlox::SeedRandom(run->RunRandom, 5);
    // one generation evaluated headless, for the replay and the brain
    ravlox::testing::RecordingWindow window;
    window.minimised = true;
    // The command asks for a name and then a file; the recording window answers both without a
    // dialog.
    window.input_answer = "screens";
    population_ = Folder("screens.npf").toStdString();
    window.dialog_answer = population_;
    QVERIFY(ravlox::NewRunCommand(*run, window));
    ravlox::RunLimits limits;
    // Without a limit the evaluation would have no generation to stop after.
    limits.generations = 1;
    QVERIFY(ravlox::StartCommand(*run, window, limits) == ravlox::RunOutcome::kGenerationsDone);
    // an experiment of one run with two generations, for the experiment plot
    experiment_ = Folder("experiment");
    // One value of rcp_bias and one replicate make a single run, c1-r1. mkpath() creates the
    // experiment's folder along with it.
    QVERIFY(QDir().mkpath(experiment_ + "/c1-r1"));
    ravlox::WriteFileAtomically((experiment_ + "/experiment.ini").toStdString(),
                                "[Experiment]\nName=screens\nGenerations=2\nReplicates=1\n"
                                "Seed=1\n[Vary]\nrcp_bias=1\n");
    ravlox::WriteFileAtomically((experiment_ + "/c1-r1/c1-r1.npf").toStdString(),
                                "[Main]\r\nPopulationGeneration=2\r\n");
    ravlox::WriteFileAtomically((experiment_ + "/c1-r1/c1-r1.dat").toStdString(),
                                "gen\tmfct\tafct\tmbct\tabct\r\n0\t9\t3\t40\t9\r\n"
                                "1\t12\t5\t40\t9\r\n");
    // the plot draws the exact measures of every animat's scores
    std::string scores = "generation\tanimat\tfood\tbumps\r\n";
    // Rows for generations 0 and 1, the two that the run has completed. Food is n % 7, so the
    // scores spread over 0 to 6 instead of being all alike.
    for (int g = 0; g <= 1; ++g) {
      for (int n = 1; n <= ravlox::kAnimats; ++n)
        scores +=
            std::to_string(g) + "\t" + std::to_string(n) + "\t" + std::to_string(n % 7) + "\t9\r\n";
    }
    ravlox::WriteFileAtomically((experiment_ + "/c1-r1/c1-r1.scores.tsv").toStdString(), scores);
  }

  void init() {
    OpenWindows();
    // The main window is on the screen before each test, as it is for a user when another window
    // opens beside it.
    form1_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form1_.get()));
  }

  void cleanup() { CloseWindows(); }

  void mainWindow() { VERIFY_ON_SCREEN(ShownFrame(*form1_)); }

  void optionsDialog() {
    form1_->Options1Click();
    VERIFY_ON_SCREEN(ShownFrame(*form2_));
    QVERIFY(Reachable(*form2_->Scroll, *form2_->Button1));
  }

  void fitnessPlot() {
    Open();
    form1_->FitnessPlot1Click();
    // A message here would mean the command refused; checking it first keeps the next line from
    // using a window that was not made.
    QVERIFY(answers_.messages.empty());
    VERIFY_ON_SCREEN(ShownFrame(*form1_->fitness_plot_window));
  }

  void experimentPlot() {
    answers_.files.push_back(experiment_.toStdString());
    form1_->ExperimentPlot1Click();
    // The description may be evaluated even when the check passes, so the first message is read
    // only if there is one.
    QVERIFY2(answers_.messages.empty(),
             answers_.messages.empty() ? "" : answers_.messages[0].c_str());
    VERIFY_ON_SCREEN(ShownFrame(*form1_->experiment_plot_window));
  }

  void replayPanel() {
    Open();
    // The panel is made before the command so that its delay can be set to 0 beforehand; the
    // command then uses this one.
    form1_->replay_window =
        std::make_unique<ravlox::gui::ReplayWindow>(*form1_, context_->Settings.WorldOptions);
    form1_->replay_window->Delay->setValue(0);
    answers_.inputs.push_back("7");
    // ReplayAnimat1Click() returns only when the replay is over. The timer is therefore armed
    // first and fires when the replay lets events through.
    QTimer::singleShot(0, form1_.get(), [&] { form1_->StopClick(); });
    form1_->ReplayAnimat1Click();
    ravlox::gui::ReplayWindow& panel = *form1_->replay_window;
    VERIFY_ON_SCREEN(ShownFrame(panel));
    // the line that tells how the life ended and "Save video..." below it
    for (QWidget* bottom : std::initializer_list<QWidget*>{panel.Outcome, panel.SaveVideo}) {
      const QRect shown(bottom->mapToGlobal(QPoint(0, 0)), bottom->size());
      QVERIFY2(bottom->isVisible() && Available().contains(shown), qPrintable(Describe(shown)));
    }
    // on these screens the cells shrink, and nothing needs scrolling
    QCOMPARE(panel.Scroll->verticalScrollBar()->maximum(), 0);
    QCOMPARE(panel.Scroll->horizontalScrollBar()->maximum(), 0);
    QVERIFY(panel.Neurons->Cell() >= ravlox::gui::NeuronGrid::kSmallestCell);
  }

  void brainWindow() {
    Open();
    answers_.inputs.push_back("7");
    form1_->BrainofAnimat1Click();
    QVERIFY(answers_.messages.empty());
    VERIFY_ON_SCREEN(ShownFrame(*form1_->brain_window));
  }

  void messageBoxes_data() {
    QTest::addColumn<bool>("error");
    QTest::newRow("a message") << false;
    QTest::newRow("an error") << true;
  }

  void messageBoxes() {
    QFETCH(bool, error);
    // Without the preset answers the window opens its real dialogs, which are what this test
    // measures.
    form1_->preset_answers = nullptr;
    QRect frame;
    // Armed before the call, because the call blocks until the dialog is closed. If no dialog came
    // up, `frame` would stay null and fail the check.
    AnswerModalWhenShown(this, [&](QWidget* dialog) {
      frame = ShownFrame(*dialog);
      static_cast<QMessageBox*>(dialog)->accept();
    });
    // A long path makes the text wide, the harder case for a small screen.
    const std::string file = Folder("a/long/folder/name.npf").toStdString();
    if (error) {
      form1_->ShowError(file + ": cannot open for reading (No such file or directory)");
    } else {
      form1_->ShowMessage("User termination of run");
    }
    VERIFY_ON_SCREEN(frame);
  }

  void inputBox() {
    form1_->preset_answers = nullptr;
    QRect frame;
    int title_width = 0, width = 0;
    AnswerModalWhenShown(this, [&](QWidget* dialog) {
      frame = ShownFrame(*dialog);
      // The widths are taken while the dialog still exists; after reject() it may be gone.
      width = dialog->width();
      title_width = dialog->fontMetrics().horizontalAdvance(dialog->windowTitle());
      static_cast<QInputDialog*>(dialog)->reject();
    });
    form1_->InputQuery("Population name entry box", "Enter a name for your new population", "");
    VERIFY_ON_SCREEN(frame);
    // room for the title beside the title bar's buttons
    QVERIFY2(width > title_width + 100, qPrintable(QString("%1, %2").arg(width).arg(title_width)));
  }

  void fileDialog() {
    form1_->preset_answers = nullptr;
    QRect frame;
    AnswerModalWhenShown(this, [&](QWidget* dialog) {
      frame = ShownFrame(*dialog);
      // The frame is all that matters here, so the dialog is cancelled and the command gets no
      // file.
      static_cast<QFileDialog*>(dialog)->reject();
    });
    form1_->OpenDialog("Choose neural population file", "Neural population files (*.npf)|*.npf",
                       "");
    VERIFY_ON_SCREEN(frame);
  }

 private:
  void Open() {
    // The answer has to be queued before the click that asks for it. A QVERIFY failing in here is
    // recorded but returns only from Open(), so the calling test goes on.
    answers_.files.push_back(population_);
    form1_->Open1Click();
    QVERIFY(form1_->Action(ravlox::MenuItem::kLoadFromFile1)->isEnabled());
  }

  // Both paths are set once in initTestCase() and only read by the tests, which therefore do not
  // depend on their order.
  std::string population_;
  QString experiment_;
};

QTEST_MAIN(ScreensTest)
#include "screens_test.moc"
