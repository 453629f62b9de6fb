#pragma once
// Replay Animat: an animat of the last evaluated generation lives again in the world
// view, step by step, while this panel beside the main window shows its brain at work.

#include <QWidget>
#include <array>
#include <functional>
#include <string>

#include "app/replay_animat.h"
#include "settings/world_options.h"

class QLabel;
class QScrollArea;
class QSpinBox;
class QPushButton;

namespace ravlox {
class MainWindow;
struct NeuronNet;
}  // namespace ravlox

namespace ravlox::gui {

// The outputs of neurons 1..257 as cells, 16 to a row, red for positive and blue for
// negative values; inputs, motors and the bias are framed. The cells shrink with the
// widget, down to a few pixels, where the screen is small.
class NeuronGrid : public QWidget {
 public:
  static constexpr int kColumns = 16;
  static constexpr int kCell = 18;
  static constexpr int kSmallestCell = 6;

  NeuronGrid();
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  // The side of a cell at the widget's present size.
  int Cell() const;
  void SetOutputs(const NeuronNet& net);
  float Output(int neuron) const { return outputs_[static_cast<std::size_t>(neuron)]; }
  // The colour of an output in -1..1.
  static QColor ColourOf(float output);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::array<float, 258> outputs_{};  // entry k for neuron k
};

class ReplayWindow : public QWidget, public ReplayDisplay {
 public:
  // Milliseconds a step at first: a life can be watched.
  static constexpr int kStartDelay = 30;

  // The panel is placed beside `main_window`.
  // Sprites come from the graphics types of `options`.
  ReplayWindow(const QWidget& main_window, const WorldOptionsRecord& options);

  // Replay Animat on this panel.
  void ReplayAnimatCommand(MainWindow& window, const std::string& population_file);
  // Ends a replay under way at its next step.
  void RequestStop() { stop_requested_ = true; }
  bool Replaying() const { return replaying_; }
  // Applies a command of the Delay menu to the replay's delay, leaving the run's alone.
  void ChangeDelay(void (*delay_command)(int& step_delay));
  // "Save video...": the last replayed life as a video in this file, the neurons beside
  // the world; errors are shown in a message box.
  void SaveVideoTo(const QString& file);

  // Called with true before a replay's first step and with false after its end.
  std::function<void(bool)> on_replaying;

  QSpinBox* Delay;  // milliseconds after every step
  NeuronGrid* Neurons;
  QLabel* Heading;  // animat and generation
  QLabel* Step;
  QLabel* MotorBits;
  QLabel* Food;
  QLabel* Bumps;
  QLabel* Outcome;         // how the replay ended, against the evaluated scores
  QPushButton* SaveVideo;  // the last replayed animat as a video, the neurons beside it
  // holds the panel's controls, scrolled where even the smallest grid leaves no room
  QScrollArea* Scroll;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BeginReplay(const Begin& begin) override;
  void ShowMoment(const ReplayStep& moment) override;
  int ReplayDelay() override;
  bool ReplayStopRequested() override { return stop_requested_; }
  void EndReplay(const std::optional<std::string>& outcome) override;
  // Shows the panel, placed beside the main window when it was hidden, on the screen.
  void ShowBesideMainWindow();

  const QWidget& main_window_;
  const WorldOptionsRecord& options_;
  void SaveVideoClick();

  bool replaying_ = false;
  bool stop_requested_ = false;
  int evaluated_food_ = 0;
  int evaluated_bumps_ = 0;
  MainWindow* window_ = nullptr;  // the main window of the replay under way
  MainWindow* video_window_ = nullptr;
  std::string video_population_;
  int video_animat_ = 0;
};

}  // namespace ravlox::gui
