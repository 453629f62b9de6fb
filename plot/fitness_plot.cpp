/*
 * Builds a chart with four line series and three axes once, then only swaps or appends points.
 * SetRows and AppendRow keep the row count, the end generations and the two running maxima in step
 * with the points, and both finish in FitAxes, which works out the axis ranges from those fields
 * without reading the series back. RenderFitnessPlot fills a chart through SetRows and turns it
 * into picture bytes.
 */
#include "plot/fitness_plot.h"

#include <QLineSeries>
#include <QPen>
#include <QValueAxis>
#include <algorithm>

#include "plot/chart_picture.h"

namespace ravlox::gui {

namespace {

// Few rows draw their points too, so that a single generation shows.
constexpr int kRowsWithPoints = 40;

// The series belongs to the chart, so the returned pointer is for use and not for deletion.
QLineSeries* AddSeries(QChart* chart, const char* name, QColor colour, Qt::PenStyle style) {
  auto* series = new QLineSeries(chart);
  series->setName(name);
  QPen pen(colour);
  pen.setWidthF(style == Qt::SolidLine ? 2.0 : 1.5);
  pen.setStyle(style);
  series->setPen(pen);
  chart->addSeries(series);
  return series;
}

QValueAxis* AddAxis(QChart* chart, const char* title, Qt::Alignment side) {
  auto* axis = new QValueAxis(chart);
  axis->setTitleText(title);
  axis->setLabelFormat("%d");
  chart->addAxis(axis, side);
  return axis;
}

// An axis end above `top` with room for the line at the top.
double NiceTop(double top) {
  // 200 gives 210. A top of 0, as with no rows or all counts zero, gives 10, since an axis needs
  // some length.
  return top <= 0 ? 10 : top * 1.05;
}

}  // namespace

FitnessChart::FitnessChart() {
  setObjectName("FitnessChart");
  // a series is drawn over those added before it: the highest food count, the one that
  // tells how the population does, over the others
  max_bumps = AddSeries(this, "highest bump count", QColor(200, 40, 40), Qt::SolidLine);
  mean_bumps = AddSeries(this, "mean bump count", QColor(230, 120, 60), Qt::DashLine);
  mean_food = AddSeries(this, "mean food count", QColor(60, 170, 60), Qt::DashLine);
  max_food = AddSeries(this, "highest food count", QColor(0, 128, 0), Qt::SolidLine);
  generations = AddAxis(this, "generation", Qt::AlignBottom);
  food_axis = AddAxis(this, "food count", Qt::AlignLeft);
  bumps_axis = AddAxis(this, "bump count", Qt::AlignRight);
  // Qt attaches an axis only to a series of the same chart, so this comes after all the AddSeries
  // and AddAxis calls.
  for (QLineSeries* series : {max_food, mean_food, max_bumps, mean_bumps}) {
    series->attachAxis(generations);
    series->attachAxis(series == max_food || series == mean_food ? food_axis : bumps_axis);
  }
  food_axis->setLabelsColor(QColor(0, 110, 0));
  bumps_axis->setLabelsColor(QColor(180, 30, 30));
  // the grid follows the food axis alone
  bumps_axis->setGridLineVisible(false);
  legend()->setAlignment(Qt::AlignBottom);
  FitAxes();
}

void FitnessChart::SetRows(const std::vector<StatisticsRow>& rows) {
  // The order is highest food, mean food, highest bumps, mean bumps; the replace calls below rely
  // on it.
  QList<QPointF> points[4];
  for (QList<QPointF>& list : points) list.reserve(static_cast<qsizetype>(rows.size()));
  // The maxima start over because the old rows go; kept, they would leave the axes too tall for
  // smaller counts.
  food_top_ = bumps_top_ = 0;
  for (const StatisticsRow& row : rows) {
    const auto g = static_cast<double>(row.generation);
    points[0].append({g, static_cast<double>(row.max_food)});
    points[1].append({g, static_cast<double>(row.mean_food)});
    points[2].append({g, static_cast<double>(row.max_bumps)});
    points[3].append({g, static_cast<double>(row.mean_bumps)});
    food_top_ = std::max({food_top_, points[0].back().y(), points[1].back().y()});
    bumps_top_ = std::max({bumps_top_, points[2].back().y(), points[3].back().y()});
  }
  row_count_ = static_cast<int>(rows.size());
  // With no rows the end generations keep their old values. FitAxes tests the row count before
  // using them, and AppendRow sets both at its first row.
  if (!rows.empty()) {
    first_generation_ = static_cast<double>(rows.front().generation);
    last_generation_ = static_cast<double>(rows.back().generation);
  }
  // One replace per series notifies the chart once, not once per point.
  max_food->replace(points[0]);
  mean_food->replace(points[1]);
  max_bumps->replace(points[2]);
  mean_bumps->replace(points[3]);
  FitAxes();
}

void FitnessChart::AppendRow(const StatisticsRow& row) {
  const auto g = static_cast<double>(row.generation);
  if (row_count_ == 0) first_generation_ = g;
  last_generation_ = g;
  ++row_count_;
  max_food->append(g, static_cast<double>(row.max_food));
  mean_food->append(g, static_cast<double>(row.mean_food));
  max_bumps->append(g, static_cast<double>(row.max_bumps));
  mean_bumps->append(g, static_cast<double>(row.mean_bumps));
  // The maxima only grow here, so a new row needs no second look at the older ones.
  food_top_ =
      std::max({food_top_, static_cast<double>(row.max_food), static_cast<double>(row.mean_food)});
  bumps_top_ = std::max(
      {bumps_top_, static_cast<double>(row.max_bumps), static_cast<double>(row.mean_bumps)});
  FitAxes();
}

void FitnessChart::FitAxes() {
  // Row 40 still shows its points; row 41 hides them on all four series.
  const bool points = row_count_ <= kRowsWithPoints;
  for (QLineSeries* series : {max_food, mean_food, max_bumps, mean_bumps}) {
    series->setPointsVisible(points);
  }
  // a single generation stands in the middle of its axis
  const double low = std::min(first_generation_, last_generation_);
  // Ordering the two ends keeps the range valid when the last row has a lower generation than the
  // first.
  const double high = std::max(first_generation_, last_generation_);
  if (row_count_ == 0) {
    // no generation yet: the axis begins at the first there can be
    generations->setRange(0, 2);
    generations->setTickCount(3);
  } else if (high - low < 1) {
    // Generation 7 alone gives 6 to 8, with ticks at 6, 7 and 8.
    generations->setRange(low - 1, low + 1);
    generations->setTickCount(3);
  } else {
    generations->setRange(low, high);
    // A short span gets a tick per generation: 3 to 8 gives 6 ticks. From a span of 10 on there
    // are 11, which applyNiceNumbers may change while rounding the ends outward.
    generations->setTickCount(high - low < 10 ? static_cast<int>(high - low) + 1 : 11);
    generations->applyNiceNumbers();
  }
  // The range is set from the maximum each time, because applyNiceNumbers has moved the ends of
  // the previous one.
  food_axis->setRange(0, NiceTop(food_top_));
  food_axis->applyNiceNumbers();
  bumps_axis->setRange(0, NiceTop(bumps_top_));
  bumps_axis->applyNiceNumbers();
}

std::string RenderFitnessPlot(const std::vector<StatisticsRow>& rows, const QString& title,
                              int width, int height, PictureFormat format) {
  auto* chart = new FitnessChart;
  chart->setTitle(ChartTitle(title));
  chart->SetRows(rows);
  return RenderChartBytes(chart, width, height, format);
}

}  // namespace ravlox::gui
