#pragma once
// The fitness plot of a statistics file: highest and mean food count on the left axis,
// highest and mean bump count on the right, per generation.

#include <QChart>
#include <QImage>
#include <QString>
#include <string>
#include <vector>

#include "app/statistics_file.h"
#include "plot/chart_picture.h"

class QLineSeries;
class QValueAxis;

namespace ravlox::gui {

class FitnessChart : public QChart {
 public:
  FitnessChart();
  // Shows these rows in place of any before.
  void SetRows(const std::vector<StatisticsRow>& rows);
  // Adds one row at the end, as a run completes a generation.
  void AppendRow(const StatisticsRow& row);
  int RowCount() const { return row_count_; }

  QLineSeries* max_food;
  QLineSeries* mean_food;
  QLineSeries* max_bumps;
  QLineSeries* mean_bumps;
  QValueAxis* generations;
  QValueAxis* food_axis;
  QValueAxis* bumps_axis;

 private:
  void FitAxes();

  int row_count_ = 0;
  double first_generation_ = 0, last_generation_ = 0, food_top_ = 0, bumps_top_ = 0;
};

// The plot of these rows as a picture of width x height pixels in `format`, with `title`
// above it.
std::string RenderFitnessPlot(const std::vector<StatisticsRow>& rows, const QString& title,
                              int width, int height, PictureFormat format);

}  // namespace ravlox::gui
