/*
 * Builds the main window, starts the commands of its menus, and gives those commands their memos,
 * progress bar, messages and dialogs. Commands that work with a population run inside RunCommand
 * and let events through while they work, so menu handlers can be entered in the middle of one.
 * The count of running commands, the replay flag and the enabled states last asked for are merged
 * by UpdateMenu into what the menus show. With preset_answers set, questions are answered from its
 * queues and messages are stored in it, without a dialog.
 */
#include "gui/form1.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QCompleter>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextOption>

#include "app/commands.h"
#include "app/menu_state.h"
#include "app/replay_record.h"
#include "app/run_context.h"
#include "app/run_control.h"
#include "app/version.h"
#include "brain/animat_record.h"
#include "experiment/experiment_layout.h"
#include "genetics/population_values.h"
#include "gui/access_keys.h"
#include "gui/brain_window.h"
#include "gui/experiment_plot_window.h"
#include "gui/fitness_plot_window.h"
#include "gui/form2.h"
#include "gui/recent_folder.h"
#include "gui/replay_window.h"
#include "gui/screen_fit.h"
#include "platform/files.h"
#include "settings/world_options.h"
#include "view/world_view.h"

namespace ravlox::gui {

namespace {

// The size without the menu bar. The memos have fixed places inside it: Memo1 ends at 416 + 321 =
// 737 across and 16 + 481 = 497 down.
constexpr int kClientWidth = 771;
constexpr int kClientHeight = 533;

QString Text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// "description|pattern|..." as Qt's "description (pattern);;..."
QString NameFilters(std::string_view filter) {
  const QStringList parts = Text(filter).split('|');
  QStringList filters;
  // Parts are taken in pairs, so a last description without a pattern is dropped.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString& description = parts[i];
    // Qt reads the patterns from the brackets: "Text|*.txt" gives "Text (*.txt)", while a
    // description that already has a bracket is kept as it is.
    filters << (description.contains('(') ? description : description + " (" + parts[i + 1] + ")");
  }
  return filters.join(";;");
}

QPlainTextEdit* MakeMemo(QWidget* parent, const char* name, QRect geometry) {
  auto* memo = new QPlainTextEdit(parent);
  memo->setObjectName(name);
  memo->setGeometry(geometry);
  memo->setReadOnly(true);
  // Always shown, so that the text width does not change when lines overflow; SetStatisticsTabs
  // takes the bar's width off in any case.
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // long lines wrap, so that the whole of them is seen scrolling down only
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  return memo;
}

// Tab stops for the statistics rows (five fields), so that a row fits the memo's width
// on one line: columns as wide as the long header's fields where there is room, else
// shared out evenly.
void SetStatisticsTabs(QPlainTextEdit* memo) {
  const QFontMetrics metrics(memo->font());
  const int gap = metrics.horizontalAdvance("  ");
  const int room = memo->contentsRect().width() -
                   memo->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, memo) -
                   2 * static_cast<int>(memo->document()->documentMargin());
  const QStringList fields = {"generation", "max food ct", "avg food ct", "max bump ct"};
  const int last = metrics.horizontalAdvance("avg bump ct");
  QList<qreal> stops;
  qreal at = 0;
  // A running sum, each stop being where the next field begins: fields 80 and 90 wide with a gap
  // of 8 give stops at 88 and 186.
  for (const QString& field : fields) stops.append(at += metrics.horizontalAdvance(field) + gap);
  // The fifth field has no stop of its own; it starts at the last one and must fit behind it.
  if (stops.back() + last > room) {
    // room enough for five-figure counts at least
    const int number = metrics.horizontalAdvance("88888");
    // With room 300, number 40 and gap 8 the step is (300 - 48) / 4 = 63. The lower bound, here
    // 48, keeps neighbouring numbers apart even where the row then no longer fits.
    const qreal step = std::max<qreal>((room - number - gap) / 4.0, number + gap);
    for (qsizetype i = 0; i < stops.size(); ++i) stops[i] = step * static_cast<qreal>(i + 1);
  }
  // The option is read, changed and set back, so that its other settings stay.
  QTextOption option = memo->document()->defaultTextOption();
  option.setTabArray(stops);
  memo->document()->setDefaultTextOption(option);
}

}  // namespace

// The client area: shows the surface's picture and reports its size changes.
class WorldView : public QWidget {
 public:
  WorldView(QtSurface& surface, std::function<void()> on_resize)
      : surface_(surface), on_resize_(std::move(on_resize)) {
    // Qt then does not clear the background first, so paintEvent has to cover all it is asked to
    // paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    // Source and target are the same rectangle, so the canvas must be as large as the widget;
    // FormResize sees to that.
    painter.drawImage(event->rect(), surface_.Canvas(), event->rect());
  }
  void resizeEvent(QResizeEvent*) override { on_resize_(); }

 private:
  QtSurface& surface_;
  std::function<void()> on_resize_;
};

// The order counts: the widgets and menu items must exist before UpdateMenu and FormCreate use
// them.
TForm1::TForm1(RunContext& context, QtSurface& surface, WorldViewRecord& view)
    : context_(context), surface_(surface), view_record_(view) {
  setObjectName("Form1");
  setWindowTitle(kVersionCaption);
  // Called by Exit1Click when no command runs, otherwise by RunCommand once the command has
  // returned.
  end_program = [] { QCoreApplication::exit(0); };

  view_ = new WorldView(surface_, [this] { FormResize(); });
  view_->setObjectName("WorldView");
  setCentralWidget(view_);
  // update() only marks the rectangle; it is painted when events are next processed, so drawing
  // during a command shows after ProcessPendingEvents.
  surface_.on_changed = [this](const QRect& rect) { view_->update(rect); };

  Memo1 = MakeMemo(view_, "Memo1", QRect(416, 16, 321, 481));
  // Measured from the memo's font and width as they are now; a later change of either needs this
  // call again.
  SetStatisticsTabs(Memo1);
  Memo1->hide();
  Memo2 = MakeMemo(view_, "Memo2", QRect(24, 16, 361, 393));
  // Base and text are set together, since a theme with light text would be hard to read on the
  // grey.
  QPalette grey = Memo2->palette();
  grey.setColor(QPalette::Base, QColor(192, 192, 192));
  grey.setColor(QPalette::Text, Qt::black);
  Memo2->setPalette(grey);
  ProgressBar1 = new QProgressBar(view_);
  ProgressBar1->setObjectName("ProgressBar1");
  ProgressBar1->setGeometry(24, 456, 361, 41);
  ProgressBar1->setRange(0, kAnimats);
  ProgressBar1->setValue(0);
  ProgressBar1->hide();
  OpenDialog1 = new QFileDialog(this);
  OpenDialog1->setObjectName("OpenDialog1");
  OpenDialog1->setFileMode(QFileDialog::AnyFile);  // the chosen file need not exist
  OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
  OpenDialog1->setOption(QFileDialog::DontConfirmOverwrite);
  // Qt's own dialog has its completer as a child object, which the handler below searches for; a
  // native dialog has none to find.
  OpenDialog1->setOption(QFileDialog::DontUseNativeDialog);
  // the completion list of the name field would stay open after the dialog
  connect(OpenDialog1, &QDialog::finished, this, [this] {
    for (QCompleter* completer : OpenDialog1->findChildren<QCompleter*>()) {
      if (completer->popup()) completer->popup()->hide();
    }
  });

  menuBar()->setObjectName("MainMenu1");
  auto add_menu = [this](const char* name, const char* caption) {
    QMenu* menu = menuBar()->addMenu(caption);
    menu->setObjectName(name);
    return menu;
  };
  auto add_item = [this](QMenu* menu, MenuItem item, const char* name, const char* caption,
                         void (TForm1::*handler)()) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    actions_[item] = action;
    // value() throws when the start-up state has no entry for the item, so each item added here
    // needs one there.
    enabled_[item] = MenuItemEnabled(MenuState::kStartUp, item).value();
  };
  File1 = add_menu("File1", "&File");
  add_item(File1, MenuItem::kOpen1, "Open1", "&Open", &TForm1::Open1Click);
  add_item(File1, MenuItem::kOptions1, "Options1", "Options", &TForm1::Options1Click);
  add_item(File1, MenuItem::kExit1, "Exit1", "&Exit", &TForm1::Exit1Click);
  Run1 = add_menu("Run1", "&Run");
  add_item(Run1, MenuItem::kNewRun1, "NewRun1", "&New Run", &TForm1::NewRun1Click);
  add_item(Run1, MenuItem::kLoadFromFile1, "LoadFromFile1", "&Start", &TForm1::LoadFromFile1Click);
  add_item(Run1, MenuItem::kStop, "Stop", "&Stop", &TForm1::StopClick);
  // These items are not in actions_, so SetMenuEnabled does not reach them. UpdateMenu works out
  // their state itself, except for ExperimentPlot1, which it leaves alone.
  auto add_extra = [this](QMenu* menu, const char* name, const char* caption,
                          void (TForm1::*handler)()) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    return action;
  };
  ReplayAnimat1 = add_extra(Run1, "ReplayAnimat1", "Replay Animat...", &TForm1::ReplayAnimat1Click);
  Delay1 = add_menu("Delay1", "&Delay");
  add_item(Delay1, MenuItem::kAddDelay1, "AddDelay1", "&Add Delay", &TForm1::AddDelay1Click);
  add_item(Delay1, MenuItem::kRemoveDelay1, "RemoveDelay1", "Remove Delay",
           &TForm1::RemoveDelay1Click);
  add_item(Delay1, MenuItem::kReduceDelay1, "ReduceDelay1", "Reduce Delay",
           &TForm1::ReduceDelay1Click);
  View1 = add_menu("View1", "&View");
  FitnessPlot1 = add_extra(View1, "FitnessPlot1", "Fitness Plot", &TForm1::FitnessPlot1Click);
  BrainofAnimat1 =
      add_extra(View1, "BrainofAnimat1", "Brain of Animat...", &TForm1::BrainofAnimat1Click);
  ExperimentPlot1 =
      add_extra(View1, "ExperimentPlot1", "Experiment Plot...", &TForm1::ExperimentPlot1Click);
  // In the Run menu, for one, Start and Stop share the access key S.
  for (QMenu* menu : {File1, Run1, Delay1, View1}) ChooseEnabledItemOfSharedKey(*menu);
  // a run may have left a replay record since the menu was last set
  connect(Run1, &QMenu::aboutToShow, this, [this] { UpdateMenu(); });
  UpdateMenu();

  move(360, 211);
  // The window's size includes the menu bar: one 24 high makes the height 533 + 24 = 557.
  resize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
  // the place above would put part of the window off a small screen
  QScreen* start_screen = QGuiApplication::screenAt(pos());
  // screenAt gives null where no screen covers the point, and primaryScreen gives null when there
  // is no screen.
  if (!start_screen) start_screen = QGuiApplication::primaryScreen();
  if (start_screen) KeepOnScreen(*this, *start_screen);
  FormCreate();
}

// Defined here, where the window classes held by unique_ptr are complete types, as deleting them
// requires.
TForm1::~TForm1() = default;

void TForm1::FormCreate() {
  LayoutWorldView(surface_, view_record_);
  // setPlainText replaces all that the memo holds, so it has to come before anything is printed
  // there.
  Memo2->setPlainText(QString("\n") + kVersionCaption + "\n");
  PrintWorldOptions(context_.Settings, *this);
}

void TForm1::FormResize() {
  // The surface gets its new size first, since the layout works on the surface; then the whole
  // view is repainted, not just a changed part.
  surface_.Resize(view_->width(), view_->height());
  LayoutWorldView(surface_, view_record_);
  view_->update();
}

// One command at a time: a second one, chosen while the first lets events through, is dropped
// without a message. The count goes up before UpdateMenu, which reads it to lock the menu.
void TForm1::RunCommand(const std::function<void()>& command) {
  if (running_commands_ > 0) return;
  ++running_commands_;
  UpdateMenu();
  command();
  --running_commands_;
  UpdateMenu();
  // Exit1Click could only set the flag while the command ran, so the program ends here.
  if (exit_requested_) end_program();
}

void TForm1::NewRun1Click() {
  RunCommand([this] {
    if (NewRunCommand(context_, *this))
      KeepRecentFolder(context_.Settings, context_.Population.PopulationFolder);
  });
}
void TForm1::Open1Click() {
  RunCommand([this] {
    if (OpenCommand(context_, *this))
      KeepRecentFolder(context_.Settings, context_.Population.PopulationFolder);
  });
}
void TForm1::LoadFromFile1Click() {
  RunCommand([this] {
    // Start's own item may be switched off during the run; the flag keeps PopulationOpen true, so
    // that the fitness plot can still be opened.
    running_start_ = true;
    StartCommand(context_, *this);
    running_start_ = false;
  });
}

void TForm1::ReplayAnimat1Click() {
  // Made at the first use and kept for later replays.
  if (!replay_window)
    replay_window = std::make_unique<ReplayWindow>(*this, context_.Settings.WorldOptions);
  replay_window->on_replaying = [this](bool replaying) { ShowReplayView(replaying); };
  RunCommand(
      [this] { replay_window->ReplayAnimatCommand(*this, context_.Population.PopulationFile); });
}

void TForm1::ShowReplayView(bool replaying) {
  // the replay has the world view to itself; the memos come back after it
  if (replaying) {
    // isHidden tells the widget's own state; isVisible would also be false while a parent is
    // hidden, and the memo would then stay away after the replay.
    before_replay_ = {!Memo1->isHidden(), !Memo2->isHidden(), !ProgressBar1->isHidden(),
                      windowTitle()};
    Memo1->hide();
    Memo2->hide();
    ProgressBar1->hide();
  } else {
    Memo1->setVisible(before_replay_.memo1);
    Memo2->setVisible(before_replay_.memo2);
    ProgressBar1->setVisible(before_replay_.progress);
    setWindowTitle(before_replay_.caption);
  }
  // Set before UpdateMenu, which reads it. It also sends Stop and the delay commands to the replay
  // instead of the run.
  replaying_ = replaying;
  UpdateMenu();
}

// Not passed through RunCommand, which would drop it during a run; the plot can be opened while
// rows are still being added.
void TForm1::FitnessPlot1Click() {
  if (!fitness_plot_window) fitness_plot_window = std::make_unique<FitnessPlotWindow>();
  // StatisticsFile may still name the file of a population run before this one was opened
  const std::string path =
      StatisticsFileOf(context_.Population.PopulationFolder, context_.Population.PopulationName);
  PlaceBesideOnce(*fitness_plot_window, *this);
  try {
    fitness_plot_window->ShowFile(path);
  } catch (const std::exception& e) {
    ShowError(e.what());
  }
}

void TForm1::BrainofAnimat1Click() {
  if (!brain_window) brain_window = std::make_unique<BrainWindow>();
  PlaceBesideOnce(*brain_window, *this);
  // The lock keeps other commands from changing the population while this one works on it.
  RunCommand([this] {
    brain_window->BrainOfAnimatCommand(*this, context_.Population.PopulationFile,
                                       context_.Population.CurrentGeneration);
  });
}

void TForm1::ExperimentPlot1Click() {
  std::optional<std::string> folder;
  // With preset answers no dialog opens, and an empty queue counts as Cancel.
  if (preset_answers) {
    if (!preset_answers->files.empty()) {
      folder = preset_answers->files.front();
      preset_answers->files.pop_front();
    }
  } else {
    const QString chosen = QFileDialog::getExistingDirectory(this, "Choose an experiment folder");
    if (!chosen.isEmpty()) folder = chosen.toStdString();
  }
  if (!folder) return;
  // Checked before the plot window is made, so that a wrong folder brings up only the message.
  if (!FileExists(ExperimentCopyFile(*folder))) {
    ShowError(*folder + " holds no experiment: experiment.ini is missing");
    return;
  }
  if (!experiment_plot_window) experiment_plot_window = std::make_unique<ExperimentPlotWindow>();
  PlaceBesideOnce(*experiment_plot_window, *this);
  try {
    experiment_plot_window->ShowExperiment(*folder);
  } catch (const std::exception& e) {
    ShowError(e.what());
  }
}

void TForm1::Options1Click() {
  if (form2_) form2_->ShowFromSettingsFile(screen());
}

void TForm1::Exit1Click() {
  // a running command owns the window: the program ends when it returns
  exit_requested_ = true;
  // replaying_ is set only by the replay window's own callback, so the window exists here.
  if (replaying_) replay_window->RequestStop();
  if (running_commands_ == 0) end_program();
}

void TForm1::closeEvent(QCloseEvent* event) {
  // The window is not closed by the event itself: a running command may still write to its memos,
  // so closing goes the way of Exit.
  event->ignore();
  Exit1Click();
}

void TForm1::StopClick() {
  if (replaying_) {
    replay_window->RequestStop();
  } else {
    // The qualified name picks the free function; without it the name would mean this method.
    ravlox::StopClick(context_.RunControl);
  }
}
// During a replay the delay commands change the replay's own delay.
void TForm1::AddDelay1Click() {
  if (replaying_) {
    // The replay is handed the same function that changes the run's StepDelay, so one rule serves
    // both delays.
    replay_window->ChangeDelay(&ravlox::AddDelay1Click);
  } else {
    ravlox::AddDelay1Click(context_.RunControl.StepDelay);
  }
}
void TForm1::RemoveDelay1Click() {
  if (replaying_) {
    replay_window->ChangeDelay(&ravlox::RemoveDelay1Click);
  } else {
    ravlox::RemoveDelay1Click(context_.RunControl.StepDelay);
  }
}
void TForm1::ReduceDelay1Click() {
  if (replaying_) {
    replay_window->ChangeDelay(&ravlox::ReduceDelay1Click);
  } else {
    ravlox::ReduceDelay1Click(context_.RunControl.StepDelay);
  }
}

// Works out each item from enabled_ without changing it, so the states asked for come back by
// themselves once a command or replay ends. A state with no entry for an item leaves it as the
// layer before had it.
void TForm1::UpdateMenu() {
  const bool locked = running_commands_ > 0;
  for (auto& [item, action] : actions_) {
    bool enabled = enabled_[item];
    // the window's own states over what the commands asked for
    if (locked) enabled = MenuItemEnabled(MenuState::kCommandRunning, item).value_or(enabled);
    // A replay runs inside RunCommand, so both states hold and this one has the last word: an item
    // the lock turns off is on again if kReplaying says true.
    if (replaying_) enabled = MenuItemEnabled(MenuState::kReplaying, item).value_or(enabled);
    action->setEnabled(enabled);
  }
  const bool open = PopulationOpen();
  ReplayAnimat1->setEnabled(open && !locked &&
                            FileExists(ReplayRecordFile(context_.Population.PopulationFile)));
  BrainofAnimat1->setEnabled(open && !locked);
  FitnessPlot1->setEnabled(open);
}

// Reads enabled_, not the action, so the lock of a running command does not make an open
// population look closed. at() throws for an unknown item, so Start must be added before the first
// UpdateMenu.
bool TForm1::PopulationOpen() const {
  // Start is enabled once New Run or Open has made a population ready, and off while it runs
  return !context_.Population.PopulationFile.empty() &&
         (running_start_ || enabled_.at(MenuItem::kLoadFromFile1));
}

// A state asked for while a command runs is kept, even if the lock hides it until the command
// ends.
void TForm1::SetMenuEnabled(MenuItem item, bool enabled) {
  enabled_[item] = enabled;
  UpdateMenu();
}

void TForm1::Memo2Append(std::string_view line) {
  Memo2->appendPlainText(Text(line));
}
void TForm1::Memo2Clear() {
  Memo2->clear();
}
void TForm1::Memo2SetVisible(bool visible) {
  Memo2->setVisible(visible);
}

void TForm1::Memo1SetText(std::string_view text) {
  // the memo is given the whole statistics file when a run begins, maybe another's
  if (fitness_plot_window && fitness_plot_window->isVisible())
    fitness_plot_window->SetText(context_.Population.StatisticsFile, text);
  QString plain = Text(text);
  // "a\r\nb\r\n" becomes "a\nb". With the last line end left in, the next appended row would
  // follow an empty line.
  plain.remove('\r');
  if (plain.endsWith('\n')) plain.chop(1);
  Memo1->setPlainText(plain);
}

// A hidden plot is not fed; it misses nothing, since FitnessPlot1Click reads the whole file again
// when it is opened.
void TForm1::Memo1Append(std::string_view line) {
  if (fitness_plot_window && fitness_plot_window->isVisible())
    fitness_plot_window->AppendLine(line);
  Memo1->appendPlainText(Text(line));
}
void TForm1::Memo1SetVisible(bool visible) {
  Memo1->setVisible(visible);
}

void TForm1::ProgressBar1SetPosition(int position) {
  ProgressBar1->setValue(position);
}
void TForm1::ProgressBar1Step() {
  // Held at the maximum: with a maximum of 100, a step from 100 stays at 100.
  ProgressBar1->setValue(std::min(ProgressBar1->value() + 1, ProgressBar1->maximum()));
}
void TForm1::ProgressBar1SetVisible(bool visible) {
  ProgressBar1->setVisible(visible);
}

void TForm1::SetCaption(std::string_view caption) {
  setWindowTitle(Text(caption));
}

void TForm1::ShowMessage(std::string_view text) {
  if (preset_answers) {
    preset_answers->messages.emplace_back(text);
    return;
  }
  QMessageBox::information(this, "Ravlox", Text(text));
}

// With preset answers an error goes into both lists, so messages holds every text in order and
// errors just these.
void TForm1::ShowError(std::string_view text) {
  if (preset_answers) {
    preset_answers->messages.emplace_back(text);
    preset_answers->errors.emplace_back(text);
    return;
  }
  QMessageBox::warning(this, "Ravlox", Text(text));
}

// Cancel gives the default text, so the caller cannot tell it from OK; InputQuery can, by
// returning nullopt.
std::string TForm1::InputBox(std::string_view caption, std::string_view prompt,
                             std::string_view default_text) {
  return InputQuery(caption, prompt, default_text).value_or(std::string(default_text));
}

std::optional<std::string> TForm1::InputQuery(std::string_view caption, std::string_view prompt,
                                              std::string_view default_text) {
  if (preset_answers) {
    // An empty queue accepts the default text here, while in OpenDialog it means Cancel.
    if (preset_answers->inputs.empty()) return std::string(default_text);
    std::optional<std::string> answer = preset_answers->inputs.front();
    preset_answers->inputs.pop_front();
    return answer;
  }
  QInputDialog box(this);
  box.setWindowTitle(Text(caption));
  box.setLabelText(Text(prompt));
  box.setTextValue(Text(default_text));
  // a box narrower than its title has it cut by the window manager, whose title bar also
  // holds an icon and buttons; the box is as wide as its name field and margins
  const QFontMetrics metrics(box.font());
  if (auto* name = box.findChild<QLineEdit*>()) {
    // A title 200 wide in a font 16 high gives 200 * 6 / 5 + 7 * 16 = 352, but at most half the
    // screen's width.
    name->setMinimumWidth(
        // title bars often use a bold type, a fifth wider
        std::min(metrics.horizontalAdvance(box.windowTitle()) * 6 / 5 + 7 * metrics.height(),
                 screen()->availableGeometry().width() / 2));
  }
  if (box.exec() != QDialog::Accepted) return std::nullopt;
  return box.textValue().toStdString();
}

std::optional<std::string> TForm1::OpenDialog(std::string_view title, std::string_view filter,
                                              std::string_view initial_name) {
  if (preset_answers) {
    if (preset_answers->files.empty()) return std::nullopt;
    std::optional<std::string> answer = preset_answers->files.front();
    preset_answers->files.pop_front();
    return answer;
  }
  OpenDialog1->setWindowTitle(Text(title));
  OpenDialog1->setNameFilter(NameFilters(filter));
  // people keep a population's files together: start where the last one was, in this
  // program or the one before
  const std::string folder = context_.Population.PopulationFolder.empty()
                                 ? ReadRecentFolder(context_.Settings)
                                 : context_.Population.PopulationFolder;
  // A remembered folder may be gone by now; the dialog then keeps the directory it has. The
  // directory is set before the file is selected, since a bare name is taken within it.
  if (!folder.empty() && FolderExists(folder)) OpenDialog1->setDirectory(Text(folder));
  if (!initial_name.empty()) {
    OpenDialog1->selectFile(Text(initial_name));
  } else if (!context_.Population.PopulationFile.empty()) {
    // the name last typed may lack the ".npf" that New Run added to it
    OpenDialog1->selectFile(Text(FileNameOf(context_.Population.PopulationFile)));
  }
  if (OpenDialog1->exec() != QDialog::Accepted || OpenDialog1->selectedFiles().isEmpty()) {
    return std::nullopt;
  }
  return OpenDialog1->selectedFiles().front().toStdString();
}

// The state is a set of flags, so a window can be minimised and maximised at once; the one bit is
// tested, not equality.
bool TForm1::IsMinimised() {
  return windowState() & Qt::WindowMinimized;
}

// Handles what is waiting and returns without waiting for more. Repaints, Stop and closing arrive
// here during a command, so the handlers above must bear being called in the middle of one.
void TForm1::ProcessPendingEvents() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace ravlox::gui
