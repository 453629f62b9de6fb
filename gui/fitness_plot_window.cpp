/*
 * Feeds a population's statistics to one chart in three ways: a file read from disk, a whole text,
 * or single rows as a run appends them. The first two set rows and titles together; the third adds
 * a row.
 */
#include "gui/fitness_plot_window.h"

#include <QChartView>
#include <QFileInfo>

#include "app/statistics_file.h"
#include "plot/chart_picture.h"
#include "plot/fitness_plot.h"

namespace ravlox::gui {

FitnessPlotWindow::FitnessPlotWindow() {
  setObjectName("FitnessPlotWindow");
  setWindowTitle("Fitness Plot");
  chart_ = new FitnessChart;
  view_ = FillWithChartView(*this, chart_);
  resize(900, 560);
}

// Reading comes first: when it raises, the titles are unchanged and the window is not brought up.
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
