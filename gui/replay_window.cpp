/*
 * Shows a replayed animat's brain and scores in a panel and saves the life last replayed as a
 * video. ReplayAnimatCommand notes the main window and hands this panel over as a ReplayDisplay.
 * BeginReplay then resets the panel and notes what a video needs, ShowMoment fills in one step,
 * and EndReplay shows the outcome and decides whether saving is possible. Stopping is only a flag,
 * set by RequestStop or by closing the panel and read through ReplayStopRequested.
 */
#include "gui/replay_window.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

#include "app/main_window.h"
#include "app/replay.h"
#include "app/run_control.h"
#include "brain/animat_record.h"
#include "brain/network_update.h"
#include "brain/neuron_net.h"
#include "gui/replay_video.h"
#include "gui/screen_fit.h"
#include "platform/files.h"
#include "view/world_view.h"

namespace ravlox::gui {

namespace {

// Rounds up so that the last, partly filled row counts: (257 + 15) / 16 = 17 rows, the bias alone
// in the last.
constexpr int kGridRows = (BiasNeuron + NeuronGrid::kColumns - 1) / NeuronGrid::kColumns;

QLabel* AddLabel(QVBoxLayout* layout, const char* name) {
  auto* label = new QLabel;
  label->setObjectName(name);
  layout->addWidget(label);
  return label;
}

// Its size hint is its content's whole size, which the panel's first size is made of;
// Qt's is a few lines of text at most.
class WholeContentScrollArea : public QScrollArea {
 public:
  QSize sizeHint() const override {
    const int frame = 2 * frameWidth();
    return widget()->sizeHint() + QSize(frame, frame);
  }
};

QSize GridSize(int cell) {
  // Cell takes the extra pixel off again, so a grid 16 * 18 + 1 = 289 pixels wide gives back cells
  // of exactly 18.
  return {NeuronGrid::kColumns * cell + 1, kGridRows * cell + 1};
}

}  // namespace

NeuronGrid::NeuronGrid() {
  setObjectName("NeuronGrid");
  resize(sizeHint());
}

QSize NeuronGrid::sizeHint() const {
  return GridSize(kCell);
}

QSize NeuronGrid::minimumSizeHint() const {
  return GridSize(kSmallestCell);
}

int NeuronGrid::Cell() const {
  // The tighter direction decides, which keeps the cells square and all of them inside: 200 x 307
  // pixels give min(199 / 16, 306 / 17) = min(12, 18) = 12. The lower bound of 1 keeps a tiny
  // widget from getting cells of no size.
  return std::clamp(std::min((width() - 1) / kColumns, (height() - 1) / kGridRows), 1, kCell);
}

void NeuronGrid::SetOutputs(const NeuronNet& net) {
  // Neurons count from 1, so entry 0 of outputs_ stays unused.
  for (int k = 1; k <= BiasNeuron; ++k) outputs_[static_cast<std::size_t>(k)] = net[k].Output;
  update();
}

QColor NeuronGrid::ColourOf(float output) {
  const float v = std::clamp(output, -1.0f, 1.0f);
  // The weaker the output, the closer to white: 0 gives fade 255 and plain white, 0.5 gives 127
  // and a light red, -1 gives 0 and full blue. Values beyond -1..1 are clamped first, as fade
  // would otherwise leave the range of a colour channel.
  const int fade = static_cast<int>(255.0f * (1.0f - std::abs(v)));
  return v >= 0 ? QColor(255, fade, fade) : QColor(fade, fade, 255);
}

void NeuronGrid::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  const int side = Cell();
  for (int k = 1; k <= BiasNeuron; ++k) {
    // Neuron 17 has k - 1 = 16, so it starts the second row at column 0.
    const QRect cell(((k - 1) % kColumns) * side, ((k - 1) / kColumns) * side, side, side);
    painter.fillRect(cell, ColourOf(Output(k)));
    const bool input = k <= kSensorNeurons, motor = k >= kFirstMotorNeuron && k <= NeuronCount;
    QColor frame = input ? QColor(0, 150, 0) : motor ? QColor(230, 120, 0) : QColor(170, 170, 170);
    if (k == BiasNeuron) frame = Qt::black;
    // Cells at the smallest size or below get a thin frame, as a thick one would leave little of
    // the output's colour to see.
    painter.setPen(
        QPen(frame, (input || motor || k == BiasNeuron) && side > kSmallestCell ? 2 : 1));
    // drawRect reaches one pixel past the rectangle's width and height, and a thick pen spreads
    // further, so the inset keeps the frame off the neighbouring cells.
    painter.drawRect(cell.adjusted(1, 1, -1, -1));
  }
}

ReplayWindow::ReplayWindow(const QWidget& main_window, const WorldOptionsRecord& options)
    : main_window_(main_window), options_(options) {
  setObjectName("ReplayWindow");
  setWindowTitle("Replay Animat");
  setWindowFlag(Qt::Tool);
  auto* content = new QWidget;
  auto* layout = new QVBoxLayout(content);
  auto* delay_row = new QHBoxLayout;
  delay_row->addWidget(new QLabel("Step delay:"));
  Delay = new QSpinBox;
  Delay->setObjectName("Delay");
  Delay->setRange(0, 100000);  // the Delay menu adds without a limit
  Delay->setSingleStep(10);
  Delay->setSuffix(" ms");
  Delay->setValue(kStartDelay);
  delay_row->addWidget(Delay);
  delay_row->addStretch();
  layout->addLayout(delay_row);
  Heading = AddLabel(layout, "Heading");
  QFont bold = Heading->font();
  bold.setBold(true);
  Heading->setFont(bold);
  Step = AddLabel(layout, "Step");
  auto* caption = new QLabel(
      // lines no wider than the grid, so that the panel fits beside the window on a laptop
      "Neuron outputs, 16 to a row\n"
      "(red positive, blue negative):\n"
      "inputs 1-26 framed green,\n"
      "motors 251-256 orange, bias 257 black");
  layout->addWidget(caption);
  Neurons = new NeuronGrid;
  layout->addWidget(Neurons);
  MotorBits = AddLabel(layout, "MotorBits");
  Food = AddLabel(layout, "Food");
  Bumps = AddLabel(layout, "Bumps");
  layout->addStretch();
  layout->setContentsMargins(0, 0, 0, 0);
  Scroll = new WholeContentScrollArea;
  Scroll->setFrameShape(QFrame::NoFrame);
  // Lets the area resize its content, so the neuron grid can shrink towards its smallest cells
  // before scroll bars are needed.
  Scroll->setWidgetResizable(true);
  Scroll->setWidget(content);
  // how the life ended and "Save video..." stay in view below the scrolled part
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(Scroll, 1);
  Outcome = AddLabel(outer, "Outcome");
  Outcome->setWordWrap(true);
  // room for the outcome from the start, so that the panel does not grow off the screen
  Outcome->setMinimumHeight(2 * Outcome->fontMetrics().lineSpacing());
  SaveVideo = new QPushButton("Save video...");
  SaveVideo->setObjectName("SaveVideo");
  // There is no life to save until EndReplay has been given an outcome.
  SaveVideo->setEnabled(false);
  connect(SaveVideo, &QPushButton::clicked, this, [this] { SaveVideoClick(); });
  outer->addWidget(SaveVideo);
}

void ReplayWindow::ChangeDelay(void (*delay_command)(int& step_delay)) {
  int delay = Delay->value();
  delay_command(delay);
  // The command may produce any number; setValue brings it back into the box's range of 0 to
  // 100000.
  Delay->setValue(delay);
}

void ReplayWindow::ShowBesideMainWindow() {
  // the whole panel at its cells' full size where the screen has room
  if (!windowHandle()) resize(sizeHint());
  PlaceBesideOnce(*this, main_window_);
  // PlaceBesideOnce leaves a visible panel alone, so one already open is brought back onto the
  // screen here.
  if (isVisible()) KeepOnScreen(*this, *main_window_.screen());
  show();
  raise();
}

void ReplayWindow::SaveVideoClick() {
  // beside the population, as its other files are
  const QString file =
      QFileDialog::getSaveFileName(this, "Save video",
                                   QString::fromStdString(FolderOf(video_population_)) +
                                       QString("animat%1.mp4").arg(video_animat_),
                                   "Videos (*.mp4 *.gif)");
  // The name is empty when the dialog is cancelled.
  if (!file.isEmpty()) SaveVideoTo(file);
}

void ReplayWindow::SaveVideoTo(const QString& file) {
  // Pending events are processed after every frame, so an enabled button could start a second save
  // inside this one.
  SaveVideo->setEnabled(false);
  try {
    const ReplaySource source = OpenReplay(video_population_);
    // With every at 1 each step gets a frame, so at 30 frames a second a life of 300 steps lasts
    // about ten seconds.
    WriteReplayVideo(
        options_, video_window_->View().GraphicsFolder, source, *video_window_, video_animat_, 1,
        true, file.toStdString(), [this](int done, int frames) {
          Outcome->setText(QString("Saving the video: frame %1 of %2").arg(done).arg(frames));
          video_window_->ProcessPendingEvents();
        });
    Outcome->setText("Saved the video " + file);
  } catch (const std::exception& e) {
    video_window_->ShowError(e.what());
  }
  // Reached after a reported error too, so that the save can be tried again.
  SaveVideo->setEnabled(true);
}

void ReplayWindow::closeEvent(QCloseEvent* event) {
  // The panel closes at once, while the replay ends only when it next asks ReplayStopRequested.
  RequestStop();
  event->accept();
}

// Sets the scores reached so far beside the evaluated ones that BeginReplay stored, so BeginReplay
// has to come first.
void ReplayWindow::ShowMoment(const ReplayStep& moment) {
  Step->setText(QString("Step %1").arg(moment.step));
  Neurons->SetOutputs(moment.net);
  const std::array<int, 6> bits = ReadMotorOutputs(moment.net);
  const BrainDecision decision = MotorDecision(bits);
  QString text = "Motor bits 1-6:";
  for (int bit : bits) text += QString(" %1").arg(bit);
  MotorBits->setText(
      moment.step == 0
          ? text
          : text + QString("  (move %1, turn %2)").arg(decision.MoveCode).arg(decision.TurnCode));
  Food->setText(
      QString("Food eaten: %1 (evaluated: %2)").arg(moment.state.FoodEaten).arg(evaluated_food_));
  Bumps->setText(
      QString("Bumps: %1 (evaluated: %2)").arg(moment.state.Bumps).arg(evaluated_bumps_));
}

void ReplayWindow::ReplayAnimatCommand(MainWindow& window, const std::string& population_file) {
  window_ = &window;
  // The qualified name picks the free function; without it the call would look up this method
  // instead.
  ravlox::ReplayAnimatCommand(window, *this, population_file);
}

void ReplayWindow::BeginReplay(const Begin& begin) {
  const int animat = begin.animat.animat;
  evaluated_food_ = begin.evaluated_food;
  evaluated_bumps_ = begin.evaluated_bumps;
  Heading->setText(
      QString("GNN Animat %1 of generation %2").arg(animat).arg(begin.animat.generation));
  Outcome->clear();
  setWindowTitle(QString("Replay Animat %1").arg(animat));
  ShowBesideMainWindow();

  replaying_ = true;
  // A stop left over from before, such as closing the panel between replays, would otherwise end
  // this one at once.
  stop_requested_ = false;
  if (on_replaying) on_replaying(true);
  // SaveVideoTo lives the animat again from these three values after the replay is over, so they
  // are set together and describe the same life as the panel.
  video_window_ = window_;
  video_population_ = begin.population_file;
  video_animat_ = animat;
  SaveVideo->setEnabled(false);
}

int ReplayWindow::ReplayDelay() {
  return Delay->value();
}

void ReplayWindow::EndReplay(const std::optional<std::string>& outcome) {
  replaying_ = false;
  if (on_replaying) on_replaying(false);
  // Without an outcome saving stays off, and the outcome line stays blank as BeginReplay left it.
  SaveVideo->setEnabled(outcome.has_value());
  if (outcome) Outcome->setText(QString::fromStdString(*outcome));
}

}  // namespace ravlox::gui
