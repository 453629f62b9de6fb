/*
 * Turns summary rows into one mean line and one shaded band per condition, then fits the axes to
 * what was drawn. Rows are first grouped by condition, and each group supplies the points of three
 * lines: the upper edge, the lower edge and the mean. A picture is made by filling a temporary
 * chart in the same way and handing it over to be rendered.
 */
#include "gui/experiment_plot.h"

#include <QAreaSeries>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPen>
#include <QValueAxis>
#include <algorithm>
#include <map>

#include "gui/chart_picture.h"

namespace ravlox::gui {

namespace {

QColor BandColour(int condition) {
  static const QColor colours[] = {{31, 119, 180}, {214, 39, 40}, {44, 160, 44},   {148, 103, 189},
                                   {255, 127, 14}, {140, 86, 75}, {227, 119, 194}, {127, 127, 127},
                                   {188, 189, 34}, {23, 190, 207}};
  // Conditions count from 1 and the ten colours repeat: condition 1 takes the first, and so does
  // condition 11.
  return colours[static_cast<std::size_t>(condition - 1) % std::size(colours)];
}

QValueAxis* AddAxis(QChart* chart, const char* title, Qt::Alignment side) {
  auto* axis = new QValueAxis(chart);
  axis->setTitleText(title);
  chart->addAxis(axis, side);
  return axis;
}

}  // namespace

// The name comes from the first run of the condition, pairing its k-th value with the k-th varied
// setting, so both lists must be in the same order.
QString ConditionName(const Experiment& experiment, int condition) {
  QString name;
  for (const ExperimentRun& run : experiment.runs) {
    if (run.condition != condition) continue;
    for (std::size_t k = 0; k < run.values.size(); ++k) {
      if (!name.isEmpty()) name += ", ";
      name += QString::fromStdString(experiment.file.varied[k].key + "=" + run.values[k]);
    }
    break;
  }
  return name.isEmpty() ? "all runs" : name;
}

BandChart::BandChart() {
  setObjectName("BandChart");
  generations = AddAxis(this, "generation", Qt::AlignBottom);
  generations->setLabelFormat("%d");
  food_axis = AddAxis(this, "mean food count (mean over runs, 95 % interval)", Qt::AlignLeft);
  food_axis->setLabelFormat("%.0f");
  legend()->setAlignment(Qt::AlignBottom);
  // Ranges for the empty chart, replaced once a summary is set.
  generations->setRange(0, 1);
  food_axis->setRange(0, 10);
}

void BandChart::SetSummary(const Experiment& experiment, const std::vector<SummaryRow>& rows) {
  // The series are deleted but the axes stay, to be attached to the new ones.
  removeAllSeries();
  // The map yields the conditions in ascending order. It holds pointers into rows, which is enough
  // because they are used only during this call.
  std::map<int, std::vector<const SummaryRow*>> by_condition;
  // Starting at 1 keeps the generation axis from having zero length when there are no rows or only
  // generation 0.
  double last_generation = 1, top = 0;
  for (const SummaryRow& row : rows) {
    by_condition[row.condition].push_back(&row);
    last_generation = std::max(last_generation, static_cast<double>(row.generation));
  }
  for (const auto& [condition, cells] : by_condition) {
    auto* upper = new QLineSeries(this);
    auto* lower = new QLineSeries(this);
    auto* mean = new QLineSeries(this);
    for (const SummaryRow* row : cells) {
      const auto g = static_cast<double>(row->generation);
      // A mean without an interval gets a half width of 0, so its band shrinks to the line.
      const double m = row->mean_food.mean, half = row->mean_food.ci95.value_or(0);
      upper->append(g, m + half);
      // The band is cut off at zero: a mean of 3 with a half width of 5 spans 0 to 8.
      lower->append(g, std::max(0.0, m - half));
      mean->append(g, m);
      top = std::max(top, m + half);
    }
    const QColor colour = BandColour(condition);
    auto* band = new QAreaSeries(upper, lower);
    QColor fill = colour;
    fill.setAlpha(60);
    band->setBrush(fill);
    band->setPen(Qt::NoPen);
    addSeries(band);
    QPen pen(colour);
    pen.setWidthF(2);
    mean->setPen(pen);
    mean->setName(ConditionName(experiment, condition));
    mean->setPointsVisible(cells.size() <= 40);
    addSeries(mean);
    // An axis can be attached only to a series that is already in the chart, so this follows both
    // addSeries calls.
    for (QAbstractSeries* series :
         {static_cast<QAbstractSeries*>(band), static_cast<QAbstractSeries*>(mean)}) {
      series->attachAxis(generations);
      series->attachAxis(food_axis);
    }
    // the band shares the legend entry of its mean line
    for (QLegendMarker* marker : legend()->markers(band)) marker->setVisible(false);
  }
  bands_ = static_cast<int>(by_condition.size());
  generations->setRange(0, last_generation);
  // Up to generation 9 each generation has its tick, such as 6 ticks for 0 to 5; longer runs start
  // from 11 ticks and are rounded to nice numbers.
  generations->setTickCount(last_generation < 10 ? static_cast<int>(last_generation) + 1 : 11);
  if (last_generation >= 10) generations->applyNiceNumbers();
  // Leaves 5 % above the highest band: a top of 200 gives 210 before rounding.
  food_axis->setRange(0, top <= 0 ? 10 : top * 1.05);
  food_axis->applyNiceNumbers();
}

QImage RenderExperimentPlot(const Experiment& experiment, const std::vector<SummaryRow>& rows,
                            const QString& title, int width, int height) {
  auto* chart = new BandChart;
  chart->setTitle(title);
  chart->SetSummary(experiment, rows);
  return RenderChartPicture(chart, width, height);
}

}  // namespace ravlox::gui
