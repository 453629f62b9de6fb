/*
 * Shows a grown network as a picture, with a choice of how many connections are drawn. The command
 * obtains a network and keeps it in net_; Render turns it into a graph description, an image and a
 * note. A new choice in the box renders the kept network again without growing it, and until there
 * is a network Render does nothing.
 */
#include "gui/brain_window.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QVBoxLayout>
#include <exception>
#include <optional>

#include "app/brain_of_animat.h"
#include "brain/network_dot.h"
#include "brain/neuron_net.h"
#include "gui/graphviz_picture.h"

namespace ravlox::gui {

namespace {

// A picture of every connection of a big brain is a solid mesh and takes long to draw;
// by default the strongest ones are drawn.
constexpr int kEdgeChoices[] = {500, kBrainPictureEdges, -1};
// In pixels; taller pictures are scaled down to it, smaller ones stay as they are.
constexpr int kPictureHeight = 760;

}  // namespace

BrainWindow::BrainWindow() {
  setObjectName("BrainWindow");
  setWindowTitle("Brain of Animat");
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  bar->addWidget(new QLabel("Connections drawn:"));
  EdgesDrawn = new QComboBox;
  EdgesDrawn->setObjectName("EdgesDrawn");
  // The items must stay in the order of kEdgeChoices, since EdgeLimit uses the index of the box
  // directly.
  EdgesDrawn->addItems({"the 500 strongest", "the 2000 strongest", "all"});
  EdgesDrawn->setCurrentIndex(1);
  bar->addWidget(EdgesDrawn);
  bar->addStretch();
  layout->addLayout(bar);
  Note = new QLabel;
  Note->setObjectName("Note");
  Note->setWordWrap(true);
  layout->addWidget(Note);
  Picture = new QLabel;
  Picture->setObjectName("Picture");
  scroll_ = new QScrollArea;
  // The scroll area does not resize its widget by default, so Render has to give the label the
  // size of each new image.
  scroll_->setWidget(Picture);
  scroll_->setBackgroundRole(QPalette::Base);
  layout->addWidget(scroll_, 1);
  resize(1000, 860);
  connect(EdgesDrawn, &QComboBox::currentIndexChanged, this, [this] { Render(); });
}

// Defined here because deleting net_ needs the complete NeuronNet, which the header only declares.
BrainWindow::~BrainWindow() = default;

int BrainWindow::EdgeLimit() const {
  // The box reports -1 when nothing is selected; that counts as the first choice.
  return kEdgeChoices[std::max(0, EdgesDrawn->currentIndex())];
}

void BrainWindow::BrainOfAnimatCommand(MainWindow& window, const std::string& population_file,
                                       int generation) {
  // The namespace is needed because the member of the same name hides the free function.
  std::optional<GrownBrain> grown =
      ravlox::BrainOfAnimatCommand(window, population_file, generation);
  // Without a result the window keeps the network, title and picture it had.
  if (!grown) return;
  net_ = std::move(grown->net);
  setWindowTitle(
      QString("Brain of GNN Animat %1 of generation %2").arg(grown->animat).arg(grown->generation));
  shown_ = QString("GNN Animat %1 of generation %2").arg(grown->animat).arg(grown->generation);
  show();
  raise();
  Render();
}

void BrainWindow::Render() {
  if (!net_) return;
  const int total = BrainConnectionCount(*net_);
  const int limit = EdgeLimit();
  // With a limit of 2000, a brain of 5000 connections gives 2000 and the note says "strongest";
  // one of 1200 gives 1200 and the note says "all".
  const int drawn = limit < 0 ? total : std::min(limit, total);
  QString note =
      shown_ + ": " +
      (drawn < total
           ? QString("the %1 strongest of %2 connections are drawn.").arg(drawn).arg(total)
           : QString("all %1 connections are drawn.").arg(total));
  Note->setText(note +
                " Inputs (green) and the bias left, hidden neurons in the middle, outputs "
                "(orange) right. Hard connections solid, blue positive and red negative; "
                "juvenile learning dashed green; adult learning dotted purple.");
  try {
    QImage image = RenderDot(BrainPictureDot(*net_, limit), "nop2");
    // the whole network in view
    if (image.height() > kPictureHeight)
      image = image.scaledToHeight(kPictureHeight, Qt::SmoothTransformation);
    Picture->setPixmap(QPixmap::fromImage(image));
    Picture->resize(image.size());
  } catch (const std::exception& e) {
    // An old picture must not stay beside the error text, which replaces the note.
    Picture->clear();
    Note->setText(QString::fromStdString(e.what()));
  }
}

}  // namespace ravlox::gui
