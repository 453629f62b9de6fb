#pragma once
// The band plot of an experiment: per condition, a measure's centre over its runs by
// generation in a band of its spread, optionally each run as a thin line beneath; a
// legend beside the plot names each condition by its varied values and its runs.

#include <QChart>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "experiment/experiment_layout.h"
#include "experiment/run_measures.h"
#include "plot/chart_picture.h"

class QGraphicsRectItem;
class QGraphicsTextItem;
class QLineSeries;
class QValueAxis;

namespace ravlox::gui {

struct PlotChoice {
  std::string measure = "mean_food";
  BandKind band = BandKind::kCi95;
  bool runs = false;  // each run as a thin line
};

class BandChart : public QChart {
 public:
  BandChart();
  // Shows the experiment's runs as `choice` says, in place of anything before.
  void SetExperiment(const Experiment& experiment, const PlotChoice& choice);
  int Bands() const { return static_cast<int>(means_.size()); }
  // The centre line of the i-th condition plotted (from 0).
  QLineSeries* MeanLine(int i) const { return means_.at(static_cast<std::size_t>(i)); }
  // The legend's title and its texts, one per condition, as shown.
  QString LegendTitle() const;
  QStringList LegendTexts() const;

  QValueAxis* generations;
  QValueAxis* measure_axis;

 protected:
  void resizeEvent(QGraphicsSceneResizeEvent* event) override;

 private:
  void PlaceLegend();

  std::vector<QLineSeries*> means_;
  QGraphicsTextItem* legend_title_;
  std::vector<QGraphicsRectItem*> swatches_;
  std::vector<QGraphicsTextItem*> legend_texts_;
};

// "Matrix, Maze1": the condition's varied values; "all runs" when nothing varies.
QString ConditionName(const Experiment& experiment, int condition);
// "GeneticAlphabetType, WorldType": the varied keys, empty when nothing varies.
QString VariedKeys(const Experiment& experiment);

// The plot as a picture of width x height pixels in `format`, with `title` above it.
std::string RenderExperimentPlot(const Experiment& experiment, const PlotChoice& choice,
                                 const QString& title, int width, int height, PictureFormat format);

}  // namespace ravlox::gui
