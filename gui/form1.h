#pragma once
// TForm1, the main window: the world view with the memos and the progress bar over it,
// and the menu, whose handlers call the commands of app/.

#include <QMainWindow>
#include <QString>
#include <functional>
#include <map>
#include <memory>

#include "app/main_window.h"
#include "gui/dialog_answers.h"
#include "gui/qt_surface.h"

class QAction;
class QFileDialog;
class QMenu;
class QPlainTextEdit;
class QProgressBar;

namespace ravlox {
struct RunContext;
}

namespace ravlox::gui {

class BrainWindow;
class ExperimentPlotWindow;
class FitnessPlotWindow;
class ReplayWindow;
class TForm2;
class WorldView;

class TForm1 : public QMainWindow, public MainWindow {
 public:
  // The sprites of `view` are already loaded into `surface`, which the window keeps
  // showing; the commands work on `context`.
  TForm1(RunContext& context, QtSurface& surface, WorldViewRecord& view);
  ~TForm1() override;
  // The options dialog, created after the main window.
  void SetOptionsDialog(TForm2* form2) { form2_ = form2; }

  void FormCreate();
  void FormResize();
  void NewRun1Click();
  void Open1Click();
  void Options1Click();
  void Exit1Click();
  void LoadFromFile1Click();
  void StopClick();
  void AddDelay1Click();
  void RemoveDelay1Click();
  void ReduceDelay1Click();
  void ReplayAnimat1Click();
  void FitnessPlot1Click();
  void BrainofAnimat1Click();
  void ExperimentPlot1Click();

  // main-window operations
  void Memo2Append(std::string_view line) override;
  void Memo2Clear() override;
  void Memo2SetVisible(bool visible) override;
  void Memo1SetText(std::string_view text) override;
  void Memo1Append(std::string_view line) override;
  void Memo1SetVisible(bool visible) override;
  void ProgressBar1SetPosition(int position) override;
  void ProgressBar1Step() override;
  void ProgressBar1SetVisible(bool visible) override;
  void SetCaption(std::string_view caption) override;
  void SetMenuEnabled(MenuItem item, bool enabled) override;
  void ShowMessage(std::string_view text) override;
  void ShowError(std::string_view text) override;
  std::string InputBox(std::string_view caption, std::string_view prompt,
                       std::string_view default_text) override;
  std::optional<std::string> InputQuery(std::string_view caption, std::string_view prompt,
                                        std::string_view default_text) override;
  std::optional<std::string> OpenDialog(std::string_view title, std::string_view filter,
                                        std::string_view initial_name) override;
  bool IsMinimised() override;
  void ProcessPendingEvents() override;
  DrawingSurface& Surface() override { return surface_; }
  WorldViewRecord& View() override { return view_record_; }

  QAction* Action(MenuItem item) const { return actions_.at(item); }
  // True while New Run, Open or Start runs.
  bool CommandRunning() const { return running_commands_ > 0; }

  QPlainTextEdit* Memo1;
  QPlainTextEdit* Memo2;
  QProgressBar* ProgressBar1;
  QFileDialog* OpenDialog1;
  QMenu* File1;
  QMenu* Run1;
  QMenu* Delay1;
  QMenu* View1;
  QAction* ReplayAnimat1;
  QAction* FitnessPlot1;
  QAction* BrainofAnimat1;
  QAction* ExperimentPlot1;
  // the windows of the last three, made when first asked for
  std::unique_ptr<ReplayWindow> replay_window;
  std::unique_ptr<FitnessPlotWindow> fitness_plot_window;
  std::unique_ptr<BrainWindow> brain_window;
  std::unique_ptr<ExperimentPlotWindow> experiment_plot_window;

  // When set, the dialogs take their answers from here instead of asking the user.
  DialogAnswers* preset_answers = nullptr;
  // Ends the program; the message loop's exit unless a test replaces it.
  std::function<void()> end_program;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void RunCommand(const std::function<void()>& command);
  // Enters or leaves the view of a replay.
  void ShowReplayView(bool replaying);
  void UpdateMenu();
  bool PopulationOpen() const;

  RunContext& context_;
  QtSurface& surface_;
  WorldViewRecord& view_record_;
  WorldView* view_;
  TForm2* form2_ = nullptr;
  std::map<MenuItem, QAction*> actions_;
  // the states the commands asked for, under kCommandRunning and kReplaying while they last
  std::map<MenuItem, bool> enabled_;
  int running_commands_ = 0;
  bool running_start_ = false;
  bool replaying_ = false;
  // what the replay's view hid
  struct {
    bool memo1 = false, memo2 = false, progress = false;
    QString caption;
  } before_replay_;
  bool exit_requested_ = false;
};

}  // namespace ravlox::gui
