/*
 * Keeps a plot in step with an experiment folder. The timer, the measure box and the check box all
 * lead to Refresh, which opens the experiment afresh and passes it to the chart with the current
 * choices. Refresh does nothing until ShowExperiment has set the folder.
 */
#include "gui/experiment_plot_window.h"

#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "plot/chart_picture.h"
#include "plot/experiment_plot.h"

namespace ravlox::gui {

namespace {
constexpr int kRefreshMilliseconds = 2000;
}

ExperimentPlotWindow::ExperimentPlotWindow() {
  setObjectName("ExperimentPlotWindow");
  setWindowTitle("Experiment Plot");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QHBoxLayout;
  bar->setContentsMargins(8, 6, 8, 0);
  bar->addWidget(new QLabel("Measure:"));
  Measure = new QComboBox;
  Measure->setObjectName("Measure");
  for (const std::string& name : RunMeasureNames()) Measure->addItem(QString::fromStdString(name));
  // Selected before the signals are connected, so this does not set off a redraw.
  Measure->setCurrentText(QString::fromStdString(PlotChoice().measure));
  bar->addWidget(Measure);
  Runs = new QCheckBox("Each run");
  Runs->setObjectName("Runs");
  bar->addWidget(Runs);
  bar->addStretch();
  layout->addLayout(bar);
  auto* plot = new QWidget;
  layout->addWidget(plot, 1);
  chart_ = new BandChart;
  view_ = FillWithChartView(*plot, chart_);
  timer_ = new QTimer(this);
  connect(timer_, &QTimer::timeout, this, [this] {
    // The timer goes on while the window is hidden, but no files are read.
    if (!isVisible()) return;
    // a file replaced under the reader is read again at the next tick
    try {
      Refresh();
    } catch (const std::exception&) {
    }
  });
  // An exception must not escape from a slot into Qt's event loop, so a failed redraw is dropped
  // here and the next tick of a visible window tries again.
  auto redraw = [this] {
    try {
      Refresh();
    } catch (const std::exception&) {
    }
  };
  connect(Measure, &QComboBox::currentIndexChanged, this, redraw);
  connect(Runs, &QCheckBox::toggled, this, redraw);
  resize(900, 560);
}

void ExperimentPlotWindow::ShowExperiment(const std::string& folder) {
  // Opened before any member changes, so a folder that cannot be opened leaves the window on the
  // experiment it had.
  const Experiment experiment = OpenExperiment(folder);
  folder_ = folder;
  const QString name = QString::fromStdString(experiment.file.name);
  chart_->setTitle(ChartTitle("Experiment " + name));
  setWindowTitle("Experiment Plot - " + name);
  // Not guarded here: an error reaches the caller before the timer is started and the window
  // shown.
  Refresh();
  timer_->start(kRefreshMilliseconds);
  show();
  raise();
}

void ExperimentPlotWindow::Refresh() {
  if (folder_.empty()) return;
  PlotChoice choice;
  choice.measure = Measure->currentText().toStdString();
  choice.runs = Runs->isChecked();
  chart_->SetExperiment(OpenExperiment(folder_), choice);
}

}  // namespace ravlox::gui
