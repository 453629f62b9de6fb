#include "gui/fitness_plot_window.h"

#include <QChartView>
#include <QFileInfo>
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

void FitnessPlotWindow::ShowFile(const std::string& path) {
  chart_->SetRows(ReadStatisticsFile(path));
  SetTitles(path);
  show();
  raise();
}

void FitnessPlotWindow::SetText(const std::string& path, std::string_view text) {
  chart_->SetRows(ParseStatistics(text));
  SetTitles(path);
}

void FitnessPlotWindow::SetTitles(const std::string& path) {
  const QFileInfo file(QString::fromStdString(path));
  // the title of the headless plot too
  chart_->setTitle("Fitness of " + file.completeBaseName());
  setWindowTitle("Fitness Plot - " + file.fileName());
}

void FitnessPlotWindow::AppendLine(std::string_view line) {
  if (const auto row = ParseStatisticsRow(line)) chart_->AppendRow(*row);
}

}  // namespace ravlox::gui
