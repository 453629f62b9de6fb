/*
 * Shows a chart in a window or paints it into an image, with animations off in both cases so that
 * the first drawing is already the finished chart.
 */
#include "gui/chart_picture.h"

#include <QGraphicsScene>
#include <QPainter>
#include <QVBoxLayout>

namespace ravlox::gui {

QChartView* FillWithChartView(QWidget& window, QChart* chart) {
  chart->setAnimationOptions(QChart::NoAnimation);
  auto* view = new QChartView(chart, &window);
  view->setRenderHint(QPainter::Antialiasing);
  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view);
  return view;
}

// The chart is deleted with the local scene on return, so the caller must not use its pointer
// afterwards.
QImage RenderChartPicture(QChart* chart, int width, int height) {
  QGraphicsScene scene;
  chart->setAnimationOptions(QChart::NoAnimation);
  scene.addItem(chart);  // the scene owns it
  chart->setGeometry(0, 0, width, height);
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  // A new QImage has undefined pixels until it is filled.
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  scene.render(&painter, QRectF(0, 0, width, height), QRectF(0, 0, width, height));
  return image;
}

}  // namespace ravlox::gui
