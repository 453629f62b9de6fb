#pragma once
// The band plot of an experiment: per condition, the mean food count over its runs by
// generation, in a band of the 95 % interval of that mean.

#include <QChart>
#include <QImage>
#include <QString>
#include <vector>

#include "experiment/experiment_summary.h"

class QValueAxis;

namespace ravlox::gui {

class BandChart : public QChart {
 public:
  BandChart();
  // Shows these rows of the experiment's summary in place of any before.
  void SetSummary(const Experiment& experiment, const std::vector<SummaryRow>& rows);
  int Bands() const { return bands_; }

  QValueAxis* generations;
  QValueAxis* food_axis;

 private:
  int bands_ = 0;
};

// "WorldType=Maze1, GeneticAlphabetType=Lsys"; "all runs" when nothing varies.
QString ConditionName(const Experiment& experiment, int condition);
// The plot as a picture of width x height pixels, with `title` above it.
QImage RenderExperimentPlot(const Experiment& experiment, const std::vector<SummaryRow>& rows,
                            const QString& title, int width, int height);

}  // namespace ravlox::gui
