#include "gui/chart_picture.h"

#include <QGraphicsScene>
#include <QPainter>

namespace ravlox::gui {

QImage RenderChartPicture(QChart* chart, int width, int height) {
  QGraphicsScene scene;
  chart->setAnimationOptions(QChart::NoAnimation);
  scene.addItem(chart);  // the scene owns it
  chart->setGeometry(0, 0, width, height);
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  scene.render(&painter, QRectF(0, 0, width, height), QRectF(0, 0, width, height));
  return image;
}

}  // namespace ravlox::gui
