#pragma once
// The Fitness Plot window: the open population's statistics file as a plot, following
// the rows a run appends.

#include <QWidget>
#include <string>
#include <string_view>

class QChartView;

namespace ravlox::gui {

class FitnessChart;

class FitnessPlotWindow : public QWidget {
 public:
  FitnessPlotWindow();
  // Plots the file's rows; raises FileError when it cannot be read.
  void ShowFile(const std::string& path);
  // The whole text of the statistics file at `path`, as the statistics memo was given it.
  void SetText(const std::string& path, std::string_view text);
  // A row as appended to the statistics memo; other lines are passed over.
  void AppendLine(std::string_view line);

  FitnessChart* Chart() const { return chart_; }

 private:
  // The titles name the file plotted.
  void SetTitles(const std::string& path);

  QChartView* view_;
  FitnessChart* chart_;
};

}  // namespace ravlox::gui
