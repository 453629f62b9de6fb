#pragma once
// The Experiment Plot window: the band plot of an experiment folder, drawn again every few
// seconds while its runs go on, of the measure chosen, with or without each run's line.

#include <QWidget>
#include <string>

class QCheckBox;
class QChartView;
class QComboBox;
class QTimer;

namespace ravlox::gui {

class BandChart;

class ExperimentPlotWindow : public QWidget {
 public:
  ExperimentPlotWindow();
  // Plots the experiment in `folder` and follows it; raises FileError when it holds none.
  void ShowExperiment(const std::string& folder);
  // Reads the runs' statistics files again.
  void Refresh();

  BandChart* Chart() const { return chart_; }
  QTimer* Timer() const { return timer_; }

  QComboBox* Measure;
  QCheckBox* Runs;

 private:
  std::string folder_;
  QChartView* view_;
  BandChart* chart_;
  QTimer* timer_;
};

}  // namespace ravlox::gui
