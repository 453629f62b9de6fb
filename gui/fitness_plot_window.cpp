#include "gui/fitness_plot_window.h"

#include <QChartView>
#include <QVBoxLayout>

#include "app/statistics_file.h"
#include "gui/fitness_plot.h"

namespace ravlox::gui {

FitnessPlotWindow::FitnessPlotWindow() {
  setObjectName("FitnessPlotWindow");
  setWindowTitle("Fitness Plot");
  chart_ = new FitnessChart;
  chart_->setAnimationOptions(QChart::NoAnimation);
  view_ = new QChartView(chart_, this);  // the view owns the chart
  view_->setRenderHint(QPainter::Antialiasing);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_);
  resize(900, 560);
}

void FitnessPlotWindow::ShowFile(const std::string& path, const std::string& population_name) {
  chart_->SetRows(ReadStatisticsFile(path));
  const QString name = QString::fromStdString(population_name);
  chart_->setTitle("Fitness of " + name);
  setWindowTitle("Fitness Plot - " + name);
  show();
  raise();
}

void FitnessPlotWindow::SetText(std::string_view text) {
  chart_->SetRows(ParseStatistics(text));
}

void FitnessPlotWindow::AppendLine(std::string_view line) {
  if (const auto row = ParseStatisticsRow(line)) chart_->AppendRow(*row);
}

}  // namespace ravlox::gui
