/*
 * Plots an experiment as one coloured band and centre line per condition, with a legend built from
 * graphics items to the right. SetExperiment replaces all series and legend entries, sets the axes
 * from the largest values met, and ends in PlaceLegend. That measures the texts, positions them
 * and reserves the chart's right margin for them; it runs again on each resize, since the widths
 * depend on the chart's size. swatches_ and legend_texts_ are filled together and share an index.
 */
#include "plot/experiment_plot.h"

#include <QAreaSeries>
#include <QFont>
#include <QGraphicsRectItem>
#include <QGraphicsSceneResizeEvent>
#include <QGraphicsTextItem>
#include <QLineSeries>
#include <QPen>
#include <QTextDocument>
#include <QTextOption>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace ravlox::gui {

namespace {

// Okabe and Ito's palette, which readers with any common colour blindness tell apart;
// its yellow, faint on white, comes last
QColor LineColour(std::size_t index) {
  static const QColor colours[] = {{0, 114, 178}, {213, 94, 0},   {0, 158, 115}, {204, 121, 167},
                                   {230, 159, 0}, {86, 180, 233}, {0, 0, 0},     {240, 228, 66}};
  // Colours repeat after the eighth, so index 8 looks like index 0.
  return colours[index % std::size(colours)];
}

QColor Faded(QColor colour, int alpha) {
  colour.setAlpha(alpha);
  return colour;
}

QValueAxis* AddAxis(QChart* chart, const char* title, Qt::Alignment side) {
  auto* axis = new QValueAxis(chart);
  axis->setTitleText(title);
  chart->addAxis(axis, side);
  return axis;
}

// 1, 2 or 5 times a power of ten, about a tenth of `span`
double TickStep(double span) {
  // The floor of 1 keeps ticks on whole generations. A span of 300 gives rough 30 and power 10; 10
  // and 20 are too small, so the step is 50.
  const double rough = std::max(1.0, span / 10);
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  for (double factor : {1.0, 2.0, 5.0}) {
    if (factor * power >= rough) return factor * power;
  }
  // Reached when rough is above five times the power: a span of 800 gives rough 80, and the step
  // is 100.
  return 10 * power;
}

QString BandCaption(BandKind kind) {
  switch (kind) {
    case BandKind::kIqr:
      return "median over runs, quartiles";
    case BandKind::kSd:
      return "mean over runs, 1 sd";
    case BandKind::kCi95:
      break;
  }
  return "mean over runs, 95 % interval";
}

QString RunsText(const std::vector<BandPoint>& band) {
  // The number of runs can differ between generations: counts of 5, 5 and 3 read as "n = 3-5".
  int fewest = band.empty() ? 0 : band.front().n, most = fewest;
  for (const BandPoint& p : band) {
    fewest = std::min(fewest, p.n);
    most = std::max(most, p.n);
  }
  return fewest == most ? QString("n = %1").arg(most) : QString("n = %1-%2").arg(fewest).arg(most);
}

QGraphicsTextItem* LegendText(QGraphicsItem* parent, bool bold) {
  auto* item = new QGraphicsTextItem(parent);
  QTextOption option = item->document()->defaultTextOption();
  // a value longer than the legend is broken inside, never cut
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  item->document()->setDefaultTextOption(option);
  QFont font = item->font();
  font.setBold(bold);
  item->setFont(font);
  return item;
}

// kSwatch is the column kept left of each text for its colour box; kGap is the space right of the
// legend and the least space above it.
constexpr double kSwatch = 26, kGap = 12;

}  // namespace

QString ConditionName(const Experiment& experiment, int condition) {
  // The first run of the condition that has values speaks for all of its runs.
  for (const ExperimentRun& run : experiment.runs) {
    if (run.condition != condition || run.values.empty()) continue;
    QStringList values;
    for (const std::string& value : run.values) values << QString::fromStdString(value);
    return values.join(", ");
  }
  return "all runs";
}

QString VariedKeys(const Experiment& experiment) {
  QStringList keys;
  for (const VariedSetting& v : experiment.file.varied) keys << QString::fromStdString(v.key);
  return keys.join(", ");
}

BandChart::BandChart() {
  setObjectName("BandChart");
  generations = AddAxis(this, "generation", Qt::AlignBottom);
  generations->setLabelFormat("%d");
  measure_axis = AddAxis(this, "", Qt::AlignLeft);
  legend()->hide();
  generations->setRange(0, 1);
  measure_axis->setRange(0, 10);
  legend_title_ = LegendText(this, true);
}

void BandChart::SetExperiment(const Experiment& experiment, const PlotChoice& choice) {
  // This deletes the series too, so the pointers in means_ are dropped with them. The legend's
  // title item is kept and only gets new text.
  removeAllSeries();
  means_.clear();
  for (QGraphicsItem* item : swatches_) delete item;
  for (QGraphicsItem* item : legend_texts_) delete item;
  swatches_.clear();
  legend_texts_.clear();

  const std::vector<RunSeries> series = ReadRunSeries(experiment, choice.measure);
  // The set yields each condition once in ascending order, which fixes the order of colours and
  // legend entries.
  std::set<int> conditions;
  for (const ExperimentRun& run : experiment.runs) conditions.insert(run.condition);
  struct Plotted {
    int condition;
    std::vector<BandPoint> band;
  };
  std::vector<Plotted> plotted;
  int last_generation = 0;
  double top = 0;
  for (int condition : conditions) {
    std::vector<BandPoint> band = ConditionBand(series, condition, choice.band);
    // A condition without a band takes no colour: if 1 of 0, 1 and 2 is empty, 2 gets the second
    // colour. The loops below all index plotted, so a condition's runs, band and line match.
    if (band.empty()) continue;
    // Relies on the band's points being in order of generation.
    last_generation = std::max(last_generation, band.back().generation);
    for (const BandPoint& p : band) top = std::max(top, p.high);
    plotted.push_back({condition, std::move(band)});
  }
  auto attach = [this](QAbstractSeries* s) {
    // A series has to belong to the chart before an axis can be attached to it.
    addSeries(s);
    s->attachAxis(generations);
    s->attachAxis(measure_axis);
  };
  // runs beneath the bands, and every band beneath every centre line, so that no line
  // takes the tint of another condition's band
  if (choice.runs) {
    for (std::size_t i = 0; i < plotted.size(); ++i) {
      for (const RunSeries& s : series) {
        if (s.run->condition != plotted[i].condition || s.points.empty()) continue;
        auto* line = new QLineSeries(this);
        for (const auto& [g, value] : s.points) {
          line->append(g, value);
          // A single run can rise above its condition's band, so it counts towards the axis range
          // as well.
          top = std::max(top, value);
        }
        QPen pen(Faded(LineColour(i), 120));
        pen.setWidthF(0.8);
        line->setPen(pen);
        attach(line);
      }
    }
  }
  for (std::size_t i = 0; i < plotted.size(); ++i) {
    auto* upper = new QLineSeries(this);
    auto* lower = new QLineSeries(this);
    for (const BandPoint& p : plotted[i].band) {
      upper->append(p.generation, p.high);
      lower->append(p.generation, p.low);
    }
    auto* area = new QAreaSeries(upper, lower);
    area->setBrush(Faded(LineColour(i), 55));
    area->setPen(Qt::NoPen);
    attach(area);
  }
  for (std::size_t i = 0; i < plotted.size(); ++i) {
    auto* mean = new QLineSeries(this);
    for (const BandPoint& p : plotted[i].band) mean->append(p.generation, p.centre);
    QPen pen(LineColour(i));
    pen.setWidthF(2);
    mean->setPen(pen);
    mean->setName(ConditionName(experiment, plotted[i].condition));
    // Markers also make a band of one generation visible, since a line through a single point
    // draws nothing.
    mean->setPointsVisible(plotted[i].band.size() <= 40);
    attach(mean);
    means_.push_back(mean);

    auto* swatch = new QGraphicsRectItem(this);
    swatch->setBrush(Faded(LineColour(i), 55));
    swatch->setPen(pen);
    swatches_.push_back(swatch);
    QGraphicsTextItem* text = LegendText(this, false);
    text->setPlainText(mean->name() + " (" + RunsText(plotted[i].band) + ")");
    legend_texts_.push_back(text);
  }
  legend_title_->setPlainText(VariedKeys(experiment));

  // At least 1, so that the axis has a width even when all points are at generation 0.
  const int right = std::max(1, last_generation);
  generations->setRange(0, right);
  generations->setTickType(QValueAxis::TicksDynamic);
  generations->setTickAnchor(0);
  generations->setTickInterval(TickStep(right));
  measure_axis->setTitleText(QString::fromStdString(MeasureLabel(choice.measure)) + " (" +
                             BandCaption(choice.band) + ")");
  // Leaves 5 % above the highest value; when no value is above zero, the axis runs to 10. The next
  // call may widen the range to round numbers.
  measure_axis->setRange(0, top <= 0 ? 10 : top * 1.05);
  measure_axis->applyNiceNumbers();
  measure_axis->setLabelFormat(top < 10 ? "%.1f" : "%.0f");
  PlaceLegend();
}

QString BandChart::LegendTitle() const {
  return legend_title_->toPlainText();
}

QStringList BandChart::LegendTexts() const {
  QStringList texts;
  for (const QGraphicsTextItem* text : legend_texts_) texts << text->toPlainText();
  return texts;
}

void BandChart::resizeEvent(QGraphicsSceneResizeEvent* event) {
  // The base class handles the new size first; the legend is then placed by it.
  QChart::resizeEvent(event);
  PlaceLegend();
}

void BandChart::PlaceLegend() {
  const QSizeF area = size();
  // Without a size there is nothing to place yet; the resize that gives the chart one comes back
  // here.
  if (area.width() <= 0 || area.height() <= 0) return;
  // beside the plot, as wide as its longest text up to two fifths of the chart; a longer
  // text wraps onto more lines
  double natural = 0;
  // A copy, so that the title is measured with the texts without joining the member list.
  std::vector<QGraphicsTextItem*> texts(legend_texts_);
  texts.push_back(legend_title_);
  for (QGraphicsTextItem* text : texts) {
    // Lifts the wrap width left by an earlier call, so that the text's width on one line is
    // measured.
    text->setTextWidth(-1);
    natural = std::max(natural, text->boundingRect().width());
  }
  // In a chart 1000 wide, a longest text of 200 gives a legend of 226, while one of 600 is held to
  // 400 and its text wraps at 374. In narrow charts the limit does not fall below 140.
  const double width = std::min(natural + kSwatch, std::max(140.0, area.width() * 0.4));
  legend_title_->setTextWidth(width);
  double height =
      legend_title_->toPlainText().isEmpty() ? 0 : legend_title_->boundingRect().height();
  for (QGraphicsTextItem* text : legend_texts_) {
    text->setTextWidth(width - kSwatch);
    height += text->boundingRect().height();
  }
  const double left = area.width() - width - kGap;
  // Centred vertically, but never starting higher than kGap.
  double y = std::max(kGap, (area.height() - height) / 2);
  if (!legend_title_->toPlainText().isEmpty()) {
    legend_title_->setPos(left, y);
    y += legend_title_->boundingRect().height();
  }
  for (std::size_t i = 0; i < legend_texts_.size(); ++i) {
    const double line = legend_texts_[i]->boundingRect().height();
    // The box is 12 high and centred on its text, however many lines that has. It spans 2 to 20 of
    // the 26 wide column, which leaves 6 before the text.
    swatches_[i]->setRect(left + 2, y + line / 2 - 6, kSwatch - 8, 12);
    legend_texts_[i]->setPos(left + kSwatch, y);
    y += line;
  }
  // Keeps the plot area clear of the legend; rounded up because margins are whole numbers.
  setMargins(QMargins(8, 8, static_cast<int>(std::ceil(width + kGap)), 8));
}

std::string RenderExperimentPlot(const Experiment& experiment, const PlotChoice& choice,
                                 const QString& title, int width, int height,
                                 PictureFormat format) {
  // Not deleted here, because RenderChartBytes takes the chart over. It also gives the chart its
  // final size, and that resize places the legend for the picture.
  auto* chart = new BandChart;
  chart->setTitle(ChartTitle(title));
  chart->SetExperiment(experiment, choice);
  return RenderChartBytes(chart, width, height, format);
}

}  // namespace ravlox::gui
