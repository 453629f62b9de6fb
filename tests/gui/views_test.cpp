// The windows beside the main window and the options dialog: the fitness plot, the
// replay panel and the network picture, opened on a real population with one evaluated
// generation, on a laptop's screen of 1366 x 768 pixels.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineSeries>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "app/animat_brain.h"
#include "app/commands.h"
#include "app/replay.h"
#include "app/run_context.h"
#include "app/run_control.h"
#include "brain/network_dot.h"
#include "brain/neuron_net.h"
#include "genetics/population_values.h"
#include "gui/brain_window.h"
#include "gui/experiment_plot_window.h"
#include "gui/fitness_plot_window.h"
#include "gui/form1.h"
#include "gui/qt_surface.h"
#include "gui/replay_window.h"
#include "gui/screen_fit.h"
#include "platform/files.h"
#include "platform/random.h"
#include "plot/experiment_plot.h"
#include "plot/fitness_plot.h"
#include "settings/world_options.h"
#include "tests/gui/modal_dialog.h"
#include "tests/gui/window_test.h"
#include "tests/support/recording_window.h"
#include "view/world_view.h"

using ravlox::gui::ReplayWindow;

namespace {

// Object names in menu order, separators left out, so that the tests compare which items there are
// and in what sequence.
QStringList Names(const QList<QAction*>& actions) {
  QStringList names;
  for (const QAction* action : actions) {
    if (!action->isSeparator()) names << action->objectName();
  }
  return names;
}

// Renders the widget off the screen and looks for a pixel unlike the top left one. One is enough
// to tell a picture from a blank area; only every third pixel in every third row is read, so a
// tiny mark could be missed. The widget must not be empty, as pixel (0, 0) is read.
bool Drawn(QWidget& widget) {
  const QImage image = widget.grab().toImage();
  const QRgb first = image.pixel(0, 0);
  for (int y = 0; y < image.height(); y += 3) {
    for (int x = 0; x < image.width(); x += 3) {
      if (image.pixel(x, y) != first) return true;
    }
  }
  return false;
}

QRect Available() {
  return QGuiApplication::primaryScreen()->availableGeometry();
}

}  // namespace

// initTestCase() evaluates one generation without windows and leaves it in a population file. Each
// test gets fresh windows, opens that file with Open() and drives the View and Run menus through
// their handlers. Input boxes take their answers from answers_.inputs; where nothing is queued,
// the number the box offers is taken. Expected values come from reading the same file again with
// OpenReplay(), apart from the windows.
class ViewsTest : public WindowTest {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() {
    UseOwnSettingsFolder();
    const auto run = std::make_unique<ravlox::RunContext>();
    ravlox::StartUp(*run, ravlox::DefaultOptionsFolder());
    // Both options are set after StartUp() and before NewRunCommand(), so that the new population
    // is made with them whatever the options folder holds.
    run->Settings.WorldOptions.GeneticAlphabetType = "Lsys";
    run->Settings.WorldOptions.WorldType = "Pac-man1";
    // The fixed seed gives the same population in each run of the test.
    ravlox::SeedRandom(run->RunRandom, 3);
    // one generation evaluated headless, as fast as the worker threads go
    ravlox::testing::RecordingWindow window;
    window.minimised = true;
    // The answers to the two questions of the command: the population's name, then its file.
    window.input_answer = "views";
    population_ = Folder("views.npf").toStdString();
    window.dialog_answer = population_;
    QVERIFY(ravlox::NewRunCommand(*run, window));
    ravlox::RunLimits limits;
    // One generation is enough to have scores, a best animat and a life to compare a replay with.
    limits.generations = 1;
    QVERIFY(ravlox::StartCommand(*run, window, limits) == ravlox::RunOutcome::kGenerationsDone);
  }

  void init() {
    OpenWindows();
    // the tests replay as fast as they can
    form1_->replay_window =
        std::make_unique<ReplayWindow>(*form1_, context_->Settings.WorldOptions);
    // The panel is made here, ahead of the command, only so that this can be 0;
    // replayStartsAtAWatchableDelay() checks the value that a new panel has.
    form1_->replay_window->Delay->setValue(0);
  }

  void cleanup() { CloseWindows(); }

  void newItemsFollowTheFileRunAndDelayMenus() {
    QStringList menus;
    // Each entry of the menu bar is an action that owns a menu; the object name belongs to the
    // menu.
    for (QAction* action : form1_->menuBar()->actions()) menus << action->menu()->objectName();
    QCOMPARE(menus, QStringList({"File1", "Run1", "Delay1", "View1"}));
    QCOMPARE(Names(form1_->Run1->actions()),
             QStringList({"NewRun1", "LoadFromFile1", "Stop", "ReplayAnimat1"}));
    QCOMPARE(Names(form1_->View1->actions()),
             QStringList({"FitnessPlot1", "BrainofAnimat1", "ExperimentPlot1"}));
    QCOMPARE(form1_->ExperimentPlot1->text(), QString("Experiment Plot..."));
    QCOMPARE(form1_->ReplayAnimat1->text(), QString("Replay Animat..."));
    QCOMPARE(form1_->View1->title(), QString("&View"));
    // nothing is open yet in this window
    QVERIFY(!form1_->ReplayAnimat1->isEnabled());
    QVERIFY(!form1_->FitnessPlot1->isEnabled());
    QVERIFY(!form1_->BrainofAnimat1->isEnabled());
    // The same three items turn on by opening a population and by nothing else in this test.
    Open();
    QVERIFY(form1_->ReplayAnimat1->isEnabled());
    QVERIFY(form1_->FitnessPlot1->isEnabled());
    QVERIFY(form1_->BrainofAnimat1->isEnabled());
  }

  void fitnessPlotFollowsTheStatisticsFile() {
    Open();
    form1_->FitnessPlot1Click();
    QVERIFY(answers_.messages.empty());
    ravlox::gui::FitnessPlotWindow& plot = *form1_->fitness_plot_window;
    QVERIFY(plot.isVisible());
    QCOMPARE(plot.Chart()->RowCount(), 1);  // generation 0
    // A line in the form of the statistics file, with the columns gen, mfct, afct, mbct and abct.
    // The plot is open and must take it up at once.
    form1_->Memo1Append("1\t9\t3\t400\t120");
    // Text in the memo that is no row must be passed over: the count below is 2 and not 3.
    form1_->Memo1Append("not a row");
    QCOMPARE(plot.Chart()->RowCount(), 2);
    // The fourth column, 400, is the maximum of bumps, drawn at generation 1.
    QCOMPARE(plot.Chart()->max_bumps->at(1), QPointF(1, 400));
    QVERIFY(Drawn(plot));
  }

  void experimentPlotBandsEachConditionAndFollowsTheRuns() {
    const QString folder = Folder("experiment");
    QVERIFY(QDir().mkpath(folder));
    auto write = [](const QString& path, const std::string& text) {
      ravlox::WriteFileAtomically(path.toStdString(), text);
    };
    // Two values of rcp_bias with two replicates each make four runs, c1-r1 to c2-r2, where c
    // counts the values and r the replicates.
    write(folder + "/experiment.ini",
          "[Experiment]\nName=bands\nGenerations=3\nReplicates=2\nSeed=1\n"
          "[Vary]\nrcp_bias=1,2\n");
    // each run has completed generations 0 and 1; the rows of 2 belong to no complete one
    for (const char* run : {"c1-r1", "c1-r2", "c2-r1", "c2-r2"}) {
      QVERIFY(QDir().mkpath(folder + "/" + run));
      const QString base = folder + "/" + run + "/" + run;
      write(base + ".npf", "[Main]\r\nPopulationGeneration=2\r\n");
      write(base + ".dat",
            "gen\tmfct\tafct\tmbct\tabct\r\n0\t9\t3\t40\t9\r\n"
            "1\t12\t5\t40\t9\r\n2\t12\t6\t40\t9\r\n");
      // every animat eats v but the first, v + 240: a mean of v + 1 (3, 5, 6), a max of v + 240
      std::string scores = "generation\tanimat\tfood\tbumps\r\n";
      // v is 2, 4 and 5 for the generations 0, 1 and 2. In generation 1, for example, 239 animats
      // eat 4 and one eats 244, together 1200, and 1200 / 240 = 5.
      for (int g = 0; g < 3; ++g) {
        const int v = g == 0 ? 2 : g + 3;
        for (int animat = 1; animat <= 240; ++animat)
          scores += std::to_string(g) + "\t" + std::to_string(animat) + "\t" +
                    std::to_string(animat == 1 ? v + 240 : v) + "\t9\r\n";
      }
      write(base + ".scores.tsv", scores);
    }
    answers_.files.push_back(folder.toStdString());
    form1_->ExperimentPlot1Click();
    QVERIFY2(answers_.messages.empty(),
             answers_.messages.empty() ? "" : answers_.messages[0].c_str());
    ravlox::gui::ExperimentPlotWindow& plot = *form1_->experiment_plot_window;
    QVERIFY(plot.isVisible());
    // The open plot refreshes itself by this timer; the test calls Refresh() below rather than
    // wait for it.
    QVERIFY(plot.Timer()->isActive());
    QCOMPARE(plot.Chart()->Bands(), 2);
    // Conditions are numbered from 1 in the folders and in this test, but from 0 in the chart.
    auto mean_line = [&](int condition) { return plot.Chart()->MeanLine(condition - 1); };
    // the legend names the key once and each condition by its value, with its runs
    QCOMPARE(mean_line(1)->name(), QString("1"));
    QCOMPARE(plot.Chart()->LegendTitle(), QString("rcp_bias"));
    QCOMPARE(plot.Chart()->LegendTexts(), QStringList({"1 (n = 2)", "2 (n = 2)"}));
    // The files hold rows for three generations, yet only the two completed ones are drawn.
    QCOMPARE(mean_line(1)->count(), 2);
    QCOMPARE(mean_line(1)->at(1), QPointF(1, 5));
    QVERIFY(Drawn(plot));
    // a run completes generation 2: it counts at the next refresh
    write(folder + "/c2-r2/c2-r2.npf", "[Main]\r\nPopulationGeneration=3\r\n");
    plot.Refresh();
    // One of the two runs of condition 2 is enough for a third point. Its value is that run's mean
    // alone, 5 + 1 = 6.
    QCOMPARE(mean_line(2)->count(), 3);
    QCOMPARE(mean_line(2)->at(2), QPointF(2, 6));
    // No run of condition 1 has moved on, so its line keeps its length.
    QCOMPARE(mean_line(1)->count(), 2);
    // The number of runs now differs along the line: two for the generations 0 and 1, one for
    // generation 2. The legend gives the range.
    QCOMPARE(plot.Chart()->LegendTexts().at(1), QString("2 (n = 1-2)"));
    // another measure, and each run beneath its band: two bands, four runs, two lines
    plot.Measure->setCurrentText("max_food");
    // The largest score of generation 1 is 4 + 240 = 244, the same in both runs.
    QCOMPARE(mean_line(1)->at(1), QPointF(1, 244));
    plot.Runs->setChecked(true);
    QCOMPARE(plot.Chart()->series().size(), qsizetype{8});
    QVERIFY(Drawn(plot));
    // a folder without an experiment is refused with its name
    answers_.files.push_back(Folder().toStdString());
    form1_->ExperimentPlot1Click();
    // The refusal adds one message; none was there before, as checked after the first click.
    QCOMPARE(answers_.messages.size(), std::size_t{1});
    QVERIFY(answers_.messages[0].find("experiment.ini") != std::string::npos);
    // as a warning, saying what is missing
    QCOMPARE(answers_.errors, std::vector<std::string>{Folder().toStdString() +
                                                       " holds no experiment: experiment.ini "
                                                       "is missing"});
  }

  void replayLivesTheBestAnimatAgain() {
    Open();
    // The file is read again here, so the expected animat and its food do not come from the window
    // under test.
    const ravlox::ReplaySource source = ravlox::OpenReplay(population_);
    const int best = ravlox::BestReplayAnimat(source.record);
    form1_->show();
    // No input is queued, so the offered number is taken, which has to be the best animat. The
    // call returns when the life has ended.
    form1_->ReplayAnimat1Click();
    QVERIFY2(answers_.messages.empty(),
             answers_.messages.empty() ? "" : answers_.messages[0].c_str());
    ravlox::gui::ReplayWindow& panel = *form1_->replay_window;
    QVERIFY(panel.isVisible());
    QCOMPARE(panel.Heading->text(), QString("GNN Animat %1 of generation 0").arg(best));
    QCOMPARE(panel.windowTitle(), QString("Replay Animat %1").arg(best));
    // The replay must live the recorded life over again; this line is how the panel reports that
    // the two ends agree.
    QCOMPARE(panel.Outcome->text(), QString("The life ended as in the evaluation."));
    // The space after the number matters: without it an expected 1 would also match a text with
    // 12. The food is indexed by the animat's number itself.
    QVERIFY(panel.Food->text().startsWith(
        QString("Food eaten: %1 ").arg(source.record.food[static_cast<std::size_t>(best)])));
    QCOMPARE(panel.Neurons->Output(257), 1.0f);  // the bias
    QVERIFY(Drawn(*panel.Neurons));
    QVERIFY(!form1_->Memo2->isHidden());  // the log memo is back
    // Loading is off while a replay runs, as stopEndsTheReplay() checks, and has to be back
    // afterwards.
    QVERIFY(form1_->Action(ravlox::MenuItem::kLoadFromFile1)->isEnabled());
  }

  void saveVideoWritesTheReplayedLife() {
    Open();
    form1_->show();
    form1_->ReplayAnimat1Click();
    ravlox::gui::ReplayWindow& panel = *form1_->replay_window;
    QVERIFY(panel.SaveVideo->isEnabled());
    // A full copy from before the video is made, to compare the main window's view with
    // afterwards.
    const ravlox::WorldViewRecord before = *view_;
    const QString video = Folder("replay.mp4");
    // The path is passed straight in, so no file dialog is involved.
    panel.SaveVideoTo(video);
    QVERIFY2(answers_.messages.empty(),
             answers_.messages.empty() ? "" : answers_.messages[0].c_str());
    // Only that something was written is checked, not what the video shows.
    QVERIFY(QFileInfo(video).size() > 0);
    QCOMPARE(panel.Outcome->text(), "Saved the video " + video);
    // the main window's world view keeps its own geometry, sprites and barrier draws
    QCOMPARE(view_->CellWidth, before.CellWidth);
    QCOMPARE(view_->CellPixelHeight, before.CellPixelHeight);
    QVERIFY(view_->Sprites.animat == before.Sprites.animat);
    QVERIFY(view_->Sprites.barrier == before.Sprites.barrier);
    // Both generators are copies, so the draws below do not advance the view's own. Equal numbers
    // eight times over show that saving took no draw from it.
    ravlox::Random drawn = view_->BarrierPictureRandom, kept = before.BarrierPictureRandom;
    for (int i = 0; i < 8; ++i) QCOMPARE(drawn.Below(1 << 30), kept.Below(1 << 30));
  }

  void stopEndsTheReplay() {
    Open();
    answers_.inputs.push_back("7");
    // Both start with the opposite of what is expected, so the test also fails if the timer's
    // function never runs.
    bool stop_enabled = false, start_enabled = true;
    // Runs inside ReplayAnimat1Click(), which is the only time when the menu's state during a
    // replay can be seen.
    QTimer::singleShot(0, form1_.get(), [&] {
      stop_enabled = form1_->Action(ravlox::MenuItem::kStop)->isEnabled();
      start_enabled = form1_->Action(ravlox::MenuItem::kLoadFromFile1)->isEnabled();
      form1_->StopClick();
    });
    form1_->ReplayAnimat1Click();
    QVERIFY(stop_enabled);
    QVERIFY(!start_enabled);
    QCOMPARE(form1_->replay_window->Heading->text(), QString("GNN Animat 7 of generation 0"));
    QCOMPARE(form1_->replay_window->Outcome->text(), QString("Replay stopped."));
    // The flag of the run still says stopped: stopping or starting a replay must not make it look
    // as if a run were under way.
    QVERIFY(context_->RunControl.StopRequested);  // a replay is no run
    QVERIFY(!form1_->Action(ravlox::MenuItem::kStop)->isEnabled());
  }

  void replayRefusesANumberThatIsNoAnimat() {
    Open();
    // The first number past the range of 1 to 240.
    answers_.inputs.push_back("241");
    form1_->ReplayAnimat1Click();
    QCOMPARE(answers_.messages, std::vector<std::string>{"\"241\" is not an animat number 1..240"});
    // The same text in both lists: it was shown as an error and not as a plain message.
    QCOMPARE(answers_.errors, answers_.messages);
  }

  void replayStartsAtAWatchableDelay() {
    // A panel of its own, because init() has already set the delay of the window's panel to 0.
    const ReplayWindow fresh(*form1_, context_->Settings.WorldOptions);
    QCOMPARE(fresh.Delay->value(), 30);
  }

  void delayMenuChangesTheReplaysDelay() {
    Open();
    // The run's delay differs from the panel's 30, so it shows which of the two the menu changes.
    context_->RunControl.StepDelay = 70;
    ReplayWindow& panel = *form1_->replay_window;
    panel.Delay->setValue(30);
    answers_.inputs.push_back("7");
    std::vector<int> during;
    // The function runs while the replay is going on, when the menu acts on the panel. Each click
    // is a step of 10: 30 goes up to 40, then twice down to 20, and removing the delay gives 0.
    QTimer::singleShot(0, form1_.get(), [&] {
      form1_->AddDelay1Click();
      during.push_back(panel.Delay->value());
      form1_->ReduceDelay1Click();
      form1_->ReduceDelay1Click();
      during.push_back(panel.Delay->value());
      form1_->RemoveDelay1Click();
      during.push_back(panel.Delay->value());
      // The run's delay is read at the same moment and must still be 70.
      during.push_back(context_->RunControl.StepDelay);
      form1_->StopClick();
    });
    form1_->ReplayAnimat1Click();
    QCOMPARE(during, std::vector<int>({40, 20, 0, 70}));
    // with no replay under way the menu changes the run's delay again
    form1_->AddDelay1Click();
    // Now 70 becomes 80 and the panel keeps its 0: the same menu item has gone back to the run.
    QCOMPARE(context_->RunControl.StepDelay, 80);
    QCOMPARE(panel.Delay->value(), 0);
  }

  void replayPanelIsWhollyOnTheScreen_data() {
    QTest::addColumn<bool>("large");
    QTest::newRow("window at its start place") << false;
    QTest::newRow("window as large as the screen") << true;
  }

  void replayPanelIsWhollyOnTheScreen() {
    QFETCH(bool, large);
    Open();
    form1_->show();
    // The main window needs its place and frame on the screen first, as the panel is placed beside
    // it.
    QVERIFY(QTest::qWaitForWindowExposed(form1_.get()));
    // A window that fills the screen leaves no room on either side, so the panel has to lie over
    // it and still be whole.
    if (large) ravlox::gui::SetFrame(*form1_, Available());
    QCoreApplication::processEvents();
    answers_.inputs.push_back("7");
    // The stop is queued before the replay starts, since the click does not return until the
    // replay is over.
    QTimer::singleShot(0, form1_.get(), [&] { form1_->StopClick(); });
    form1_->ReplayAnimat1Click();
    ReplayWindow& panel = *form1_->replay_window;
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QCoreApplication::processEvents();
    QVERIFY(Available().contains(panel.frameGeometry()));
    // beside the window where there is room
    if (!large) QVERIFY(!panel.frameGeometry().intersects(form1_->frameGeometry()));
  }

  void cancelStartsNothing() {
    Open();
    // An empty optional stands for Cancel in the input box, unlike an empty queue, which takes the
    // number offered.
    answers_.inputs.push_back(std::nullopt);
    form1_->ReplayAnimat1Click();
    answers_.inputs.push_back(std::nullopt);
    form1_->BrainofAnimat1Click();
    QVERIFY(answers_.messages.empty());
    QVERIFY(form1_->replay_window->isHidden());
    // The heading is filled in when a replay begins, so an empty one shows that none did.
    QVERIFY(form1_->replay_window->Heading->text().isEmpty());
    QVERIFY(!form1_->Memo2->isHidden());
    // The brain window is made on demand and may not exist at all after a cancel; either state
    // will do.
    QVERIFY(!form1_->brain_window || form1_->brain_window->isHidden());
  }

  void escapeOrCancelInTheInputBoxCancels() {
    Open();
    const int best = ravlox::BestReplayAnimat(ravlox::OpenReplay(population_).record);
    // From here on the real input box opens, so that its keys and its offered text can be tested.
    form1_->preset_answers = nullptr;
    QString offered;
    // Has to be armed before the click, which blocks while the box is open. The text is read
    // before the box is closed.
    AnswerModalWhenShown(this, [&](QWidget* dialog) {
      auto* box = qobject_cast<QInputDialog*>(dialog);
      QVERIFY(box);
      offered = box->textValue();
      QTest::keyClick(box, Qt::Key_Escape);
    });
    form1_->ReplayAnimat1Click();
    // This also proves that the box was shown, as the text would be empty otherwise.
    QCOMPARE(offered, QString::number(best));
    QVERIFY(form1_->replay_window->isHidden());
    // Cleared so that the second check cannot pass on the text left from the first box.
    offered.clear();
    AnswerModalWhenShown(this, [&](QWidget* dialog) {
      auto* box = qobject_cast<QInputDialog*>(dialog);
      QVERIFY(box);
      offered = box->textValue();
      box->reject();  // the Cancel button
    });
    form1_->BrainofAnimat1Click();
    QCOMPARE(offered, QString::number(best));
    QVERIFY(!form1_->brain_window || form1_->brain_window->isHidden());
  }

  void brainOffersTheAnimatOfTheReplay() {
    Open();
    const ravlox::ReplaySource source = ravlox::OpenReplay(population_);
    const int best = ravlox::BestReplayAnimat(source.record);
    form1_->BrainofAnimat1Click();  // the offered animat taken
    QVERIFY(answers_.messages.empty());
    ravlox::gui::BrainWindow& brain = *form1_->brain_window;
    QCOMPARE(brain.windowTitle(), QString("Brain of GNN Animat %1 of generation 0").arg(best));
    QVERIFY(QTest::qWaitForWindowExposed(&brain));
    QVERIFY(Available().contains(brain.frameGeometry()));
    // The brain is grown again from the same record, so the number of connections is known without
    // asking the window.
    const int connections = ravlox::BrainConnectionCount(*ravlox::GrowEvaluatedBrain(source, best));
    // The note has two forms: with more connections than the limit of 2000 it names the strongest
    // ones, otherwise it says that all are drawn. Which one applies depends on the brain, so
    // either is accepted, with the right count in it.
    QVERIFY2(brain.Note->text().startsWith(
                 QString("GNN Animat %1 of generation 0: the 2000 strongest of %2 connections")
                     .arg(best)
                     .arg(connections)) ||
                 brain.Note->text().startsWith(
                     QString("GNN Animat %1 of generation 0: all %2 connections")
                         .arg(best)
                         .arg(connections)),
             qPrintable(brain.Note->text()));
  }

  void brainPictureShowsTheStrongestConnections() {
    Open();
    answers_.inputs.push_back("5");
    form1_->BrainofAnimat1Click();
    QVERIFY(answers_.messages.empty());
    ravlox::gui::BrainWindow& brain = *form1_->brain_window;
    QVERIFY(brain.isVisible());
    QCOMPARE(brain.windowTitle(), QString("Brain of GNN Animat 5 of generation 0"));
    QVERIFY(!brain.Picture->pixmap().isNull());
    QVERIFY(brain.Note->text().contains("connections are drawn"));
    // The size with the first limit, kept for the comparison after the limit has changed.
    const QSize before = brain.Picture->pixmap().size();
    // The first entry of the list is a limit of 500, and choosing it must redraw the picture and
    // the note at once.
    brain.EdgesDrawn->setCurrentIndex(0);
    QCOMPARE(brain.EdgeLimit(), 500);
    QVERIFY(brain.Note->text().contains(": the 500 strongest of "));
    QCOMPARE(brain.Picture->pixmap().size(), before);  // the places do not move
  }

 private:
  void Open() {
    // Queued before the click that asks for a file. The check on the menu item shows that the
    // population was really opened; a failure is recorded but ends only this helper, not the test
    // that called it.
    answers_.files.push_back(population_);
    form1_->Open1Click();
    QVERIFY(form1_->Action(ravlox::MenuItem::kLoadFromFile1)->isEnabled());
  }

  // Written once by initTestCase() and opened afresh by each test that needs it.
  std::string population_;
};

QTEST_MAIN(ViewsTest)
#include "views_test.moc"
