// The main window and the options dialog, driven without a user.

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QFileDialog>
#include <QLabel>
#include <QLineSeries>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>
#include <QValueAxis>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "app/commands.h"
#include "app/run_context.h"
#include "app/run_control.h"
#include "genetics/population_values.h"
#include "gui/fitness_plot_window.h"
#include "gui/form1.h"
#include "gui/form2.h"
#include "gui/qt_surface.h"
#include "gui/recent_folder.h"
#include "platform/files.h"
#include "plot/fitness_plot.h"
#include "settings/ini_file.h"
#include "settings/world_options.h"
#include "tests/gui/modal_dialog.h"
#include "tests/gui/window_test.h"
#include "view/world_view.h"

using ravlox::MenuItem;
using ravlox::gui::TForm1;
using ravlox::gui::TForm2;

namespace {

using MenuStates = std::map<MenuItem, bool>;

// The result is a full map of the nine items, so comparing it with an expected map also catches an
// item that changed when it should not have.
MenuStates StatesOf(const TForm1& form) {
  MenuStates states;
  for (MenuItem item : {MenuItem::kOpen1, MenuItem::kOptions1, MenuItem::kExit1, MenuItem::kNewRun1,
                        MenuItem::kLoadFromFile1, MenuItem::kStop, MenuItem::kAddDelay1,
                        MenuItem::kRemoveDelay1, MenuItem::kReduceDelay1}) {
    states[item] = form.Action(item)->isEnabled();
  }
  return states;
}

// The start-up states with some items changed.
MenuStates StartStatesWith(std::initializer_list<std::pair<MenuItem, bool>> changes) {
  MenuStates states = {{MenuItem::kOpen1, true},          {MenuItem::kOptions1, true},
                       {MenuItem::kExit1, true},          {MenuItem::kNewRun1, true},
                       {MenuItem::kLoadFromFile1, false}, {MenuItem::kStop, false},
                       {MenuItem::kAddDelay1, true},      {MenuItem::kRemoveDelay1, true},
                       {MenuItem::kReduceDelay1, true}};
  // A change overwrites the start-up state, so each test names just the items it expects to
  // differ.
  for (const auto& [item, enabled] : changes) states[item] = enabled;
  return states;
}

// An empty memo gives a list with one empty string, not an empty list.
QStringList Lines(const QPlainTextEdit* memo) {
  return memo->toPlainText().split('\n');
}

// The file is loaded anew on each call, so this shows what was saved and not what the running
// program holds. The fallback tells an absent key from an empty value.
std::string Stored(const ravlox::SettingsRecord& settings, const char* key) {
  return ravlox::IniFile::Load(settings.OptionsFile).ReadText("Main", key, "<missing>");
}

}  // namespace

// Every test works on windows newly opened by init and closed by cleanup. Input boxes, file
// dialogs and messages go through answers_ while preset_answers is set; tests that need the real
// dialog set it to null and answer through AnswerModalWhenShown. Commands that run long block
// their caller, so whatever must happen during them is queued on a timer beforehand.
class GuiTest : public WindowTest {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // This runs once, before the first init, so no window is opened on the user's own settings.
    UseOwnSettingsFolder();
    QVERIFY(QDir().mkpath(runs_));
  }

  void init() {
    OpenWindows();
    // Expected texts such as 0.50% have a point, so the separator is fixed here and does not
    // depend on the machine's locale.
    context_->Settings.DecimalSeparator = '.';
  }

  // Called after a failed test too, so its windows do not stay open for the next one.
  void cleanup() { CloseWindows(); }

  void windowAtStart() {
    QCOMPARE(form1_->windowTitle(), QString("Ravlox version 2.1.32"));
    // The position is read before show, as a window manager may move the window afterwards.
    QCOMPARE(form1_->pos(), QPoint(360, 211));
    form1_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form1_.get()));
    // The final size comes with later events, so the comparison is retried; the geometries below
    // depend on it.
    QTRY_COMPARE(form1_->centralWidget()->size(), QSize(771, 533));
    QCOMPARE(form1_->Memo1->geometry(), QRect(416, 16, 321, 481));
    QCOMPARE(form1_->Memo2->geometry(), QRect(24, 16, 361, 393));
    QCOMPARE(form1_->ProgressBar1->geometry(), QRect(24, 456, 361, 41));
    // isHidden reports the widget's own state, where isVisible would also depend on whether its
    // parents are shown.
    QVERIFY(form1_->Memo1->isHidden());
    QVERIFY(!form1_->Memo2->isHidden());
    QVERIFY(form1_->ProgressBar1->isHidden());
    QVERIFY(form1_->Memo2->isReadOnly());
    QCOMPARE(form1_->ProgressBar1->maximum(), 240);
    QVERIFY(form2_->isHidden());
  }

  void menuAtStart() {
    QVERIFY(StatesOf(*form1_) == StartStatesWith({}));
    // The ampersand marks the access key. Start and Stop both have S, which works because the run
    // commands keep one of them disabled.
    const std::map<MenuItem, std::pair<const char*, const char*>> names = {
        {MenuItem::kOpen1, {"Open1", "&Open"}},
        {MenuItem::kOptions1, {"Options1", "Options"}},
        {MenuItem::kExit1, {"Exit1", "&Exit"}},
        {MenuItem::kNewRun1, {"NewRun1", "&New Run"}},
        {MenuItem::kLoadFromFile1, {"LoadFromFile1", "&Start"}},
        {MenuItem::kStop, {"Stop", "&Stop"}},
        {MenuItem::kAddDelay1, {"AddDelay1", "&Add Delay"}},
        {MenuItem::kRemoveDelay1, {"RemoveDelay1", "Remove Delay"}},
        {MenuItem::kReduceDelay1, {"ReduceDelay1", "Reduce Delay"}}};
    for (const auto& [item, name] : names) {
      QCOMPARE(form1_->Action(item)->objectName(), QString(name.first));
      QCOMPARE(form1_->Action(item)->text(), QString(name.second));
    }
    QCOMPARE(form1_->File1->title(), QString("&File"));
    QCOMPARE(form1_->Run1->title(), QString("&Run"));
    QCOMPARE(form1_->Delay1->title(), QString("&Delay"));
  }

  void listingInMemo2AtStart() {
    const QStringList lines = Lines(form1_->Memo2);
    // Three lines come before the listing and 22 belong to it, so index 24 is the last line.
    QCOMPARE(lines.size(), 3 + 22);
    QCOMPARE(lines[0], QString());
    QCOMPARE(lines[1], QString("Ravlox version 2.1.32"));
    QCOMPARE(lines[2], QString());
    QCOMPARE(lines[3], QString("Current World Options"));
    QCOMPARE(lines[5], QString("WorldType = RoundedBarriers1"));
    // The stored value is 50, in hundredths of a percent.
    QCOMPARE(lines[10], QString("m_f_g1 = 0.50%"));
    QCOMPARE(lines[24], QString("-------------------------"));
  }

  void resizeChangesTheGeometry_data() {
    QTest::addColumn<QSize>("client");
    QTest::addColumn<float>("cell_width");
    QTest::addColumn<float>("cell_height");
    QTest::addColumn<int>("pixel_width");
    QTest::addColumn<int>("pixel_height");
    // The cell size is the client size divided by 100 columns and 80 rows: 650 / 100 = 6.5 and 120
    // / 80 = 1.5. The pixel sizes fit rounding with halves to the even number and then adding one:
    // 6.5 gives 6 + 1 = 7, and 1.5 gives 2 + 1 = 3.
    QTest::newRow("650x120") << QSize(650, 120) << 6.5f << 1.5f << 7 << 3;
    QTest::newRow("800x640") << QSize(800, 640) << 8.0f << 8.0f << 9 << 9;
    QTest::newRow("1250x400") << QSize(1250, 400) << 12.5f << 5.0f << 13 << 6;
  }

  void resizeChangesTheGeometry() {
    QFETCH(QSize, client);
    QFETCH(float, cell_width);
    QFETCH(float, cell_height);
    QFETCH(int, pixel_width);
    QFETCH(int, pixel_height);
    form1_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form1_.get()));
    // The corner is painted white first; otherwise the black pixel checked below could be there
    // without any clearing.
    surface_->FillRect(0, 0, 50, 50, 0xFFFFFF);
    // The form's height includes the menu bar, while the picture fills only the central widget.
    form1_->resize(client.width(), client.height() + form1_->menuBar()->height());
    QTRY_COMPARE(form1_->centralWidget()->size(), client);
    QCOMPARE(view_->CellWidth, cell_width);
    QCOMPARE(view_->CellHeight, cell_height);
    QCOMPARE(view_->CellPixelWidth, pixel_width);
    QCOMPARE(view_->CellPixelHeight, pixel_height);
    // the picture is cleared to black at the new size
    QCOMPARE(surface_->Canvas().size(), client);
    QCOMPARE(surface_->Canvas().pixel(10, 10), qRgb(0, 0, 0));
    if (client == QSize(800, 640)) {
      // The expected edge fits (100 - 1) * 8 - 2 = 790, and the top fits (80 - 1) * 8 - 2 = 630.
      QCOMPARE(ravlox::CellRectangle(*view_, 100, 80).left, 790);
      QCOMPARE(ravlox::CellRectangle(*view_, 100, 80).top, 630);
    }
    if (client.width() == 1250) {
      // These two columns fall on halves and pin the rounding: 12.5 goes down to 12 and 37.5 up to
      // 38, which less 2 gives 10 and 36.
      QCOMPARE(ravlox::CellRectangle(*view_, 2, 1).left, 10);
      QCOMPARE(ravlox::CellRectangle(*view_, 4, 1).left, 36);
    }
  }

  void spritesAreDrawnWithTheirTransparency() {
    // The window is never shown here, so the cell sizes have to be laid out by hand before
    // anything is drawn.
    ravlox::LayoutWorldView(*surface_, *view_);
    ravlox::DrawAnimat(*surface_, *view_, 50, 40, 'n');
    const ravlox::CellRect r = ravlox::CellRectangle(*view_, 50, 40);
    const QImage& canvas = surface_->Canvas();
    bool drawn = false;
    // One pixel that is not black is enough, so the test does not depend on the details of the
    // sprite.
    for (int x = r.left; x < r.left + r.width; ++x) {
      for (int y = r.top; y < r.top + r.height; ++y) drawn |= canvas.pixel(x, y) != qRgb(0, 0, 0);
    }
    QVERIFY(drawn);
    QCOMPARE(canvas.pixel(r.left, r.top), qRgb(0, 0, 0));  // a transparent corner
    // A letter without a sprite must leave its cell black. The cell is far from the first one, so
    // that sprite cannot reach it.
    ravlox::DrawAnimat(*surface_, *view_, 10, 10, 'x');
    const ravlox::CellRect other = ravlox::CellRectangle(*view_, 10, 10);
    QCOMPARE(canvas.pixel(other.left + other.width / 2, other.top + other.height / 2),
             qRgb(0, 0, 0));
  }

  void unreadableSpriteFileRaises() {
    const QString bad = Folder("bad.png");
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the file is loaded.
    std::ofstream(bad.toStdString()) << "not a picture";
    QVERIFY_THROWS_EXCEPTION(ravlox::FileError, surface_->LoadImage(bad.toStdString()));
    QVERIFY_THROWS_EXCEPTION(ravlox::FileError, surface_->LoadImage("/no/such/file.png"));
  }

  void dialogWithoutSettingsFileShowsItsDefaults() {
    form1_->Options1Click();
    QVERIFY(form2_->isVisible());
    QCOMPARE(form2_->windowTitle(), QString("Ravlox - Options"));
    const int positions[] = {25, 50, 50, 25, 25, 20, 20, 10};
    // The controls are numbered from 1 and the array from 0.
    for (int n = 1; n <= 8; ++n) QCOMPARE(form2_->ScrollBar(n)->value(), positions[n - 1]);
    // Bar 8 shows its position as whole percent, while bar 2 shows hundredths: 50 becomes 0.50%.
    QCOMPARE(form2_->ValueLabel(8)->text(), QString("10%"));
    QCOMPARE(form2_->ValueLabel(2)->text(), QString("0.50%"));
    const char* items[] = {"Bug1", "Grass1",        "Boulder1", "TwoLayer", "RoundedBarriers1",
                           "Lsys", "Quarter lines", "128"};
    for (int n = 1; n <= 8; ++n)
      QCOMPARE(form2_->ComboBox(n)->currentText(), QString(items[n - 1]));
    QVERIFY(!form2_->CheckBox1->isChecked());
    QVERIFY(form2_->CheckBox2->isChecked());
  }

  void dialogClampsScrollPositions() {
    // The settings must be written before the dialog opens, since opening it is what reads them.
    // One value lies above the range and one below.
    WriteSettings("[Main]\r\ninit_cp=250\r\nrcp_bias=0\r\n");
    form1_->Options1Click();
    QCOMPARE(form2_->ScrollBar(8)->value(), 100);
    QCOMPARE(form2_->ScrollBar(1)->value(), 1);
    form2_->Button1Click();
    // Applying stores the clamped position, so the 250 in the file is replaced by 100, and the
    // options in memory follow.
    QCOMPARE(Stored(context_->Settings, "init_cp"), std::string("100"));
    QCOMPARE(context_->Settings.WorldOptions.init_cp, 100);
    QVERIFY(form2_->isHidden());
  }

  void dialogSelectsItemsIgnoringCase() {
    WriteSettings("[Main]\r\nGeneticAlphabetType=matrix\r\n");
    form1_->Options1Click();
    QCOMPARE(form2_->ComboBox(6)->currentText(), QString("Matrix"));
    form2_->Button1Click();
    // The saved value has the spelling of the list item, not the one that was read.
    QCOMPARE(Stored(context_->Settings, "GeneticAlphabetType"), std::string("Matrix"));
  }

  void applyStoresTheCrossoverPoints() {
    form1_->Options1Click();
    form2_->ComboBox(8)->setCurrentText("512");
    form2_->Button1Click();
    QCOMPARE(Stored(context_->Settings, "num_cross"), std::string("512"));
    // The list holds text, so this checks that the choice also arrives in memory as a number.
    QCOMPARE(context_->Settings.WorldOptions.num_cross, 512);
  }

  void applyWritesTheEighteenKeysInOrder() {
    form1_->Options1Click();
    form2_->ScrollBar(2)->setValue(2);
    QCOMPARE(form2_->ValueLabel(2)->text(), QString("0.02%"));
    form2_->Button1Click();
    // The whole file is compared byte for byte, so a changed order, a lost key or another line
    // ending fails. Only m_f_g1 differs from the dialog's defaults, and the check boxes are stored
    // as 0 and 1.
    const std::string expected =
        "[Main]\r\nrcp_bias=25\r\nm_f_g1=2\r\nm_f_g2=50\r\nrhcp_bias=25\r\nracp_bias=25\r\n"
        "init_acp=20\r\ninit_hcp=20\r\ninit_cp=10\r\nGeneticAlphabetType=Lsys\r\n"
        "LSystemCrossoverMode=Quarter lines\r\nnum_cross=128\r\n"
        "InitialPopulationNetworkConnectivity=TwoLayer\r\nLayerLateralConnections=0\r\n"
        "UseStandardGeneticAlgorithm=1\r\nWorldType=RoundedBarriers1\r\n"
        "WorldCritterGraphicsType=Bug1\r\nWorldFoodGraphicsType=Grass1\r\n"
        "WorldBarrierGraphicsType=Boulder1\r\n";
    QCOMPARE(ravlox::ReadWholeFile(context_->Settings.OptionsFile), expected);
    QCOMPARE(context_->Settings.WorldOptions.InitialPopulationNetworkConnectivity,
             std::string("TwoLayer"));
  }

  void applyStopsAtAListWithNoSelectedItem() {
    WriteSettings("[Main]\r\nWorldType=Maze1\r\nWorldFoodGraphicsType=Cherry1\r\n");
    form1_->Options1Click();
    // Maze1 is not in the list, so nothing is selected.
    QCOMPARE(form2_->ComboBox(5)->currentIndex(), -1);
    // The value in memory is made to differ from the Cherry1 shown in the dialog. If applying went
    // past the world type, it would become Cherry1.
    context_->Settings.WorldOptions.WorldFoodGraphicsType = "Grass1";
    form2_->Button1Click();
    QCOMPARE(answers_.messages.size(), std::size_t{1});
    QVERIFY(QString::fromStdString(answers_.messages[0]).contains("World Type"));
    // The dialog stays open so that the user can still choose an item.
    QVERIFY(form2_->isVisible());
    QCOMPARE(Stored(context_->Settings, "UseStandardGeneticAlgorithm"),
             std::string("1"));  // the step before
    // Keys are stored one by one and nothing is undone: those before the world type are saved, the
    // world type keeps its old text, and those after it are not written.
    QCOMPARE(Stored(context_->Settings, "WorldType"), std::string("Maze1"));
    QCOMPARE(Stored(context_->Settings, "WorldCritterGraphicsType"), std::string("<missing>"));
    QCOMPARE(context_->Settings.WorldOptions.WorldFoodGraphicsType, std::string("Grass1"));
  }

  void dialogHasItsDesignSizeOnALargeScreen() {
    form1_->show();
    form1_->Options1Click();
    QVERIFY(QTest::qWaitForWindowExposed(form2_.get()));
    QCOMPARE(form2_->size(), TForm2::kClientSize);
    // A maximum of 0 means that there is nothing to scroll.
    QCOMPARE(form2_->Scroll->verticalScrollBar()->maximum(), 0);
    QCOMPARE(form2_->Scroll->horizontalScrollBar()->maximum(), 0);
    // The frame includes the title bar, so this also catches a dialog whose title is off the
    // screen.
    QVERIFY(form2_->screen()->availableGeometry().contains(form2_->frameGeometry()));
  }

  void memosWrapLongLines() {
    form1_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form1_.get()));
    // Memo1 starts hidden and would not get its real layout until it is shown.
    form1_->Memo1SetVisible(true);
    const std::string long_line =
        "Done creating temp gnn animat files.  Click menu item Run -> Start to start your run.";
    for (QPlainTextEdit* memo : {form1_->Memo1, form1_->Memo2}) {
      memo->appendPlainText(QString::fromStdString(long_line));
      // Layout follows the appended text through events, so the line count is read only after they
      // are handled.
      QCoreApplication::processEvents();
      QCOMPARE(memo->horizontalScrollBar()->maximum(), 0);
      // No horizontal scrolling alone would also be true of a text that fits, so the line must
      // really take up more than one row.
      QVERIFY(memo->document()->lastBlock().layout()->lineCount() > 1);
    }
  }

  void statisticsRowsFitTheMemoOnOneLine_data() {
    QTest::addColumn<QString>("row");
    QTest::newRow("a generation") << "12\t57\t12\t410\t85";
    // Five columns of five digits stand for the widest row the memo is expected to hold.
    QTest::newRow("large counts") << "99999\t99999\t99999\t99999\t99999";
    QTest::newRow("the short header") << "gen\tmfct\tafct\tmbct\tabct";
  }

  void statisticsRowsFitTheMemoOnOneLine() {
    QFETCH(QString, row);
    form1_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form1_.get()));
    form1_->Memo1SetVisible(true);
    form1_->Memo1Append(row.toStdString());
    QCoreApplication::processEvents();
    // A row that wrapped would give 2 here, and its columns would no longer line up.
    QCOMPARE(form1_->Memo1->document()->lastBlock().layout()->lineCount(), 1);
  }

  void messageBoxIcons_data() {
    QTest::addColumn<bool>("error");
    QTest::addColumn<int>("icon");
    QTest::newRow("an error warns") << true << int(QMessageBox::Warning);
    QTest::newRow("a message informs") << false << int(QMessageBox::Information);
  }

  void messageBoxIcons() {
    QFETCH(bool, error);
    QFETCH(int, icon);
    // Without preset answers the form shows a real message box, whose icon can be read.
    form1_->preset_answers = nullptr;
    // No icon has the value -1, so the comparison fails if the box never appeared or was of
    // another type.
    int shown = -1;
    // This must be set up before the call below, which does not return until the box is closed.
    AnswerModalWhenShown(this, [&](QWidget* dialog) {
      auto* box = qobject_cast<QMessageBox*>(dialog);
      QVERIFY(box);
      shown = box->icon();
      box->accept();
    });
    if (error) {
      form1_->ShowError("Error in npf file, bad or missing key value GeneticAlphabetType");
    } else {
      form1_->ShowMessage("User termination of run");
    }
    QCOMPARE(shown, icon);
  }

  void commandErrorsAreShownAsErrors() {
    const std::string bad = QDir(runs_).filePath("bad.npf").toStdString();
    // Binary mode keeps the line endings as written. The alphabet key is left out on purpose.
    std::ofstream(bad, std::ios::binary) << "[Main]\r\nPopulationName=bad\r\n";
    answers_.files.push_back(bad);
    form1_->Open1Click();
    QCOMPARE(answers_.errors,
             std::vector<std::string>{
                 "Error in npf file, bad or missing key value GeneticAlphabetType"});
  }

  void fitnessPlotTitleNamesTheFileItPlots() {
    NewRun("first");
    form1_->FitnessPlot1Click();
    // The reference is kept across the second run, so the same window has to take the new title;
    // opening another one would not pass.
    ravlox::gui::FitnessPlotWindow& plot = *form1_->fitness_plot_window;
    QCOMPARE(plot.windowTitle(), QString("Fitness Plot - first.dat"));
    QCOMPARE(plot.Chart()->title(), QString("Fitness of first"));
    // another population, started while the plot is open
    NewRun("second");
    // The run blocks inside LoadFromFile1Click and handles events, so Stop has to be queued before
    // it starts.
    QTimer::singleShot(0, form1_.get(), [&] { form1_->StopClick(); });
    form1_->LoadFromFile1Click();
    QCOMPARE(plot.windowTitle(), QString("Fitness Plot - second.dat"));
    QCOMPARE(plot.Chart()->title(), QString("Fitness of second"));
  }

  void fitnessPlotDrawsTheHighestFoodOverTheOthers() {
    ravlox::gui::FitnessChart chart;
    // Series are painted in the order they were added, so the last one lies on top.
    QVERIFY(chart.series().back() == chart.max_food);
    // no rows: no generation below 0 on the axis
    QCOMPARE(chart.generations->min(), 0.0);
    chart.AppendRow({3, 9, 4, 40, 12});
    // The axis starts one generation before the first row: 3 - 1 = 2.
    QCOMPARE(chart.generations->min(), 2.0);
  }

  void openStartsInTheLastPopulationsFolder() {
    NewRun("demo");
    const QString folder = QDir(runs_).filePath("demo");
    form1_->preset_answers = nullptr;
    QString directory;
    QStringList filters, offered;
    // The dialog's state is copied while it is open, and rejecting it leaves the population as it
    // was.
    AnswerModalWhenShown(this, [&](QWidget*) {
      directory = form1_->OpenDialog1->directory().absolutePath();
      filters = form1_->OpenDialog1->nameFilters();
      offered = form1_->OpenDialog1->selectedFiles();
      form1_->OpenDialog1->reject();
    });
    form1_->Open1Click();
    QCOMPARE(directory, QDir(folder).absolutePath());
    QCOMPARE(filters, QStringList{"Neural population files (*.npf)"});
    // the file New Run made, not the name it was given
    QCOMPARE(offered, QStringList{QDir(folder).absoluteFilePath("population.npf")});
  }

  void openStartsInTheLastPopulationsFolderAfterARestart() {
    NewRun("demo");
    const QString folder = QDir(QDir(runs_).filePath("demo")).absolutePath();
    // the program started again
    form1_.reset();
    context_ = std::make_unique<ravlox::RunContext>();
    // The new context starts with no memory of the earlier one, so the folder can only come from
    // disk.
    ravlox::StartUp(*context_, ravlox::DefaultOptionsFolder());
    form1_ = std::make_unique<TForm1>(*context_, *surface_, *view_);
    QString directory;
    AnswerModalWhenShown(this, [&](QWidget*) {
      directory = form1_->OpenDialog1->directory().absolutePath();
      form1_->OpenDialog1->reject();
    });
    form1_->Open1Click();
    QCOMPARE(directory, folder);
    // kept beside the settings file, not in it
    QVERIFY(!ravlox::FileExists(context_->Settings.OptionsFile) ||
            ravlox::ReadWholeFile(context_->Settings.OptionsFile).find("demo") ==
                std::string::npos);
    QVERIFY(ravlox::FileExists(ravlox::gui::StateFile(context_->Settings)));
  }

  void fileDialogsCompletionListClosesWithIt() {
    form1_->preset_answers = nullptr;
    bool shown = false;
    // The popup is a window of its own. The dialog object outlives its closing, so this pointer
    // can still be asked afterwards.
    QWidget* popup = nullptr;
    AnswerModalWhenShown(this, [&](QWidget*) {
      QCompleter* completer = form1_->OpenDialog1->findChild<QCompleter*>();
      QVERIFY(completer);
      // A slash matches the entries of the root folder, so the list has something to show.
      completer->setCompletionPrefix("/");
      completer->complete();
      popup = completer->popup();
      shown = popup->isVisible();
      form1_->OpenDialog1->reject();
    });
    form1_->Open1Click();
    // Without this check, a list that never opened would pass as one that was closed.
    QVERIFY(shown);
    QVERIFY(!popup->isVisible());
  }

  void valueLabelsUseTheDecimalSeparator() {
    context_->Settings.DecimalSeparator = ',';
    form1_->Options1Click();
    form2_->ScrollBar(3)->setValue(2);
    // Position 2 is 2 hundredths, so the label needs the leading zero as well as the comma.
    QCOMPARE(form2_->ValueLabel(3)->text(), QString("0,02%"));
  }

  void newRunLocksTheLongCommandsAndEnablesStart() {
    MenuStates during;
    // The check is armed first, because the states during the command can only be seen from an
    // event handled inside it.
    ArmDuringCheck(during);
    NewRun("demo");
    // Start is already disabled in the start-up states, so only New Run and Open need naming.
    // Options stays enabled, unlike during a run.
    QVERIFY(during == StartStatesWith({{MenuItem::kNewRun1, false}, {MenuItem::kOpen1, false}}));
    QVERIFY(StatesOf(*form1_) == StartStatesWith({{MenuItem::kLoadFromFile1, true}}));
    QCOMPARE(Lines(form1_->Memo2).last(),
             QString("Done creating temp gnn animat files.  Click menu item Run -> Start to "
                     "start your run."));
  }

  void openWithAllGenotypeFilesLeavesStop() {
    NewRun("demo");
    // New Run has just enabled Start, so it is switched off by hand to show that Open enables it
    // again.
    form1_->SetMenuEnabled(MenuItem::kLoadFromFile1, false);
    answers_.files.push_back(context_->Population.PopulationFile);
    form1_->Open1Click();
    QVERIFY(StatesOf(*form1_) == StartStatesWith({{MenuItem::kLoadFromFile1, true}}));
    QVERIFY(Lines(form1_->Memo2).contains("Temp gnn animat files found."));
  }

  void openRecreatingGenotypeFilesEnablesStop() {
    NewRun("demo");
    // One missing file is enough to make Open create genotype files.
    std::filesystem::remove(ravlox::GenotypeFile(context_->Population, 17));
    answers_.files.push_back(context_->Population.PopulationFile);
    MenuStates during;
    ArmDuringCheck(during);
    form1_->Open1Click();
    // Only these three items are checked, so the test leaves open what Stop does while the files
    // are made.
    QVERIFY(during[MenuItem::kOpen1] == false && during[MenuItem::kNewRun1] == false &&
            during[MenuItem::kLoadFromFile1] == false);
    // Stop stays enabled after the files were made again, which is the difference from opening a
    // complete population.
    QVERIFY(StatesOf(*form1_) ==
            StartStatesWith({{MenuItem::kLoadFromFile1, true}, {MenuItem::kStop, true}}));
    QVERIFY(ravlox::FileExists(ravlox::GenotypeFile(context_->Population, 17)));
  }

  void runLocksTheMenuUntilStop() {
    NewRun("demo");
    MenuStates during;
    QTimer::singleShot(0, form1_.get(), [&] {
      during = StatesOf(*form1_);
      form1_->StopClick();
    });
    form1_->LoadFromFile1Click();
    // A run also locks Options, and Stop is the one item it enables.
    QVERIFY(during == StartStatesWith({{MenuItem::kOpen1, false},
                                       {MenuItem::kOptions1, false},
                                       {MenuItem::kNewRun1, false},
                                       {MenuItem::kStop, true}}));
    QVERIFY(StatesOf(*form1_) == StartStatesWith({{MenuItem::kLoadFromFile1, true}}));
    // Stopping is reported as a message and not as an error.
    QCOMPARE(answers_.messages, std::vector<std::string>{"User termination of run"});
    QVERIFY(answers_.errors.empty());
  }

  void exitDuringARunEndsTheProgramOnlyAfterStop() {
    NewRun("demo");
    int ends_before_stop = -1;
    QTimer::singleShot(0, form1_.get(), [&] {
      // Both ways of leaving are tried during the run. Neither may end the program yet.
      form1_->Exit1Click();
      form1_->close();
      ends_before_stop = program_ends_;
      // The short wait lets a delayed exit take effect, so the check shows that the run really
      // goes on.
      QTimer::singleShot(20, form1_.get(), [&] {
        QVERIFY(form1_->CommandRunning());
        form1_->StopClick();
      });
    });
    form1_->show();
    form1_->LoadFromFile1Click();
    // The start value -1 would remain if the timer had never fired during the run.
    QCOMPARE(ends_before_stop, 0);
    QVERIFY(form1_->isVisible());
    // The exit asked for is remembered until the run has stopped, and two requests still end the
    // program once.
    QCOMPARE(program_ends_, 1);
    QCOMPARE(answers_.messages, std::vector<std::string>{"User termination of run"});
  }

  void accessKeySOfTheRunMenuStartsWhenStopIsDisabled() {
    NewRun("demo");
    form1_->show();
    // The window must be active and not merely exposed, because key presses follow the focus.
    QVERIFY(QTest::qWaitForWindowActive(form1_.get()));
    QTest::keyClick(form1_.get(), Qt::Key_R, Qt::AltModifier);
    QTRY_VERIFY(form1_->Run1->isVisible());
    bool started = false;
    // Queued before the key press, since that press starts the run and returns only when it has
    // stopped.
    QTimer::singleShot(0, form1_.get(), [&] {
      started = form1_->CommandRunning();
      form1_->StopClick();
    });
    // Start and Stop share the letter S. With Stop disabled, the key triggers Start at once
    // instead of moving between the two.
    QTest::keyClick(form1_->Run1, Qt::Key_S);
    QVERIFY(started);
    QCOMPARE(answers_.messages, std::vector<std::string>{"User termination of run"});
    QVERIFY(!form1_->Run1->isVisible());
  }

  void plotOpensBesideTheMainWindowAndKeepsItsPlace() {
    NewRun("demo");
    form1_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form1_.get()));
    // The main window goes to the corner of the screen so that there is room beside it for the
    // plot.
    form1_->move(0, 0);
    QCoreApplication::processEvents();
    form1_->FitnessPlot1Click();
    QWidget& plot = *form1_->fitness_plot_window;
    QVERIFY(QTest::qWaitForWindowExposed(&plot));
    QCoreApplication::processEvents();
    QVERIFY(!plot.frameGeometry().intersects(form1_->frameGeometry()));
    QCOMPARE(plot.frameGeometry().top(), form1_->frameGeometry().top());
    QVERIFY(form1_->screen()->availableGeometry().contains(plot.frameGeometry()));
    // moved by the user, closed and shown again: where it was
    plot.move(plot.pos() + QPoint(-40, 50));
    QCoreApplication::processEvents();
    // The frame is recorded after the move has been handled, so it holds the place the window
    // really got.
    const QRect moved = plot.frameGeometry();
    plot.close();
    // The main window moves while the plot is closed. If the plot were placed beside it again, it
    // would come back somewhere else.
    form1_->move(300, 200);
    form1_->FitnessPlot1Click();
    QVERIFY(QTest::qWaitForWindowExposed(&plot));
    QCoreApplication::processEvents();
    QCOMPARE(plot.frameGeometry(), moved);
  }

  void exitWithoutARunEndsAtOnce() {
    form1_->Exit1Click();
    QCOMPARE(program_ends_, 1);
  }

 private:
  void WriteSettings(const std::string& text) {
    // The old file is replaced whole, and it is closed by the end of the statement, ready for the
    // dialog to read.
    std::ofstream(context_->Settings.OptionsFile, std::ios::binary) << text;
  }

  // Records the menu states at the first pending-events call of the next command.
  void ArmDuringCheck(MenuStates& states) {
    // The map is captured by reference, so it must live until the timer fires. Tying the timer to
    // the form drops the call if the form is destroyed first.
    QTimer::singleShot(0, form1_.get(), [&] { states = StatesOf(*form1_); });
  }

  void NewRun(const std::string& name) {
    const QString folder = QDir(runs_).filePath(QString::fromStdString(name));
    QDir().mkpath(folder);
    // The name answers the input box and the path answers the file dialog; the command takes both,
    // so nothing is left over for the next one. The path has no extension, and the program makes
    // population.npf from it.
    answers_.inputs.push_back(name);
    answers_.files.push_back(QDir(folder).filePath("population").toStdString());
    form1_->NewRun1Click();
    // The last genotype file shows that the command went through to its end. A failure here leaves
    // only this helper, though the test is still marked as failed.
    QVERIFY(ravlox::FileExists(ravlox::GenotypeFile(context_->Population, 240)));
  }

  // The base class is built before this member, so Folder can already be used here.
  const QString runs_ = Folder("runs");
};

QTEST_MAIN(GuiTest)
#include "gui_test.moc"
