#include "gui/experiment_plot_window.h"

#include <QChartView>
#include <QTimer>

#include "gui/chart_picture.h"
#include "gui/experiment_plot.h"

namespace ravlox::gui {

namespace {
constexpr int kRefreshMilliseconds = 2000;
}

ExperimentPlotWindow::ExperimentPlotWindow() {
  setObjectName("ExperimentPlotWindow");
  setWindowTitle("Experiment Plot");
  chart_ = new BandChart;
  view_ = FillWithChartView(*this, chart_);
  timer_ = new QTimer(this);
  connect(timer_, &QTimer::timeout, this, [this] {
    if (!isVisible()) return;
    // a file replaced under the reader is read again at the next tick
    try {
      Refresh();
    } catch (const std::exception&) {
    }
  });
  resize(900, 560);
}

void ExperimentPlotWindow::ShowExperiment(const std::string& folder) {
  const Experiment experiment = OpenExperiment(folder);
  folder_ = folder;
  const QString name = QString::fromStdString(experiment.file.name);
  chart_->setTitle("Experiment " + name);
  setWindowTitle("Experiment Plot - " + name);
  Refresh();
  timer_->start(kRefreshMilliseconds);
  show();
  raise();
}

void ExperimentPlotWindow::Refresh() {
  if (folder_.empty()) return;
  const Experiment experiment = OpenExperiment(folder_);
  chart_->SetSummary(experiment, SummariseExperiment(experiment));
}

}  // namespace ravlox::gui
