#pragma once
// Brain of Animat: the grown network of an animat of the open population as a picture.

#include <QString>
#include <QWidget>
#include <memory>
#include <string>

class QComboBox;
class QLabel;
class QScrollArea;

namespace ravlox {
class MainWindow;
struct NeuronNet;
}  // namespace ravlox

namespace ravlox::gui {

class BrainWindow : public QWidget {
 public:
  BrainWindow();
  ~BrainWindow() override;

  // Asks for an animat of the last evaluated generation of the population in
  // `population_file` (the best by default) or, before any, of its generation
  // `generation`, grows its brain and shows it; errors are shown in a message box, and a
  // cancelled question shows nothing.
  void BrainOfAnimatCommand(MainWindow& window, const std::string& population_file, int generation);

  // How many of the strongest connections the picture draws, -1 for all.
  int EdgeLimit() const;

  QComboBox* EdgesDrawn;
  QLabel* Note;     // what is drawn
  QLabel* Picture;  // the rendered network

 private:
  void Render();

  std::unique_ptr<NeuronNet> net_;
  QString shown_;  // which animat of which generation
  QScrollArea* scroll_;
};

}  // namespace ravlox::gui
