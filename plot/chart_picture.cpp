#include "plot/chart_picture.h"

#include <QBuffer>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <QTextDocumentFragment>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>

namespace ravlox::gui {

namespace {

// Lays `chart` out at width x height in `scene`, which takes it over.
void PlaceChart(QGraphicsScene& scene, QChart* chart, int width, int height) {
  chart->setAnimationOptions(QChart::NoAnimation);
  scene.addItem(chart);
  chart->setGeometry(0, 0, width, height);
  // a chart that sets its margins as it is resized is laid out again before it is drawn
  if (QGraphicsLayout* layout = chart->layout()) layout->activate();
}

void Paint(QGraphicsScene& scene, QPaintDevice& device, int width, int height, bool fill) {
  QPainter painter(&device);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF area(0, 0, width, height);
  if (fill) painter.fillRect(area, Qt::white);
  scene.render(&painter, area, area);
}

QString PlainTitle(const QChart* chart) {
  return QTextDocumentFragment::fromHtml(chart->title()).toPlainText();
}

}  // namespace

QString ChartTitle(const QString& text) {
  return "<span>" + text.toHtmlEscaped() + "</span>";
}

QChartView* FillWithChartView(QWidget& window, QChart* chart) {
  chart->setAnimationOptions(QChart::NoAnimation);
  auto* view = new QChartView(chart, &window);
  view->setRenderHint(QPainter::Antialiasing);
  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view);
  return view;
}

QImage RenderChartPicture(QChart* chart, int width, int height) {
  QGraphicsScene scene;
  PlaceChart(scene, chart, width, height);
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  Paint(scene, image, width, height, false);
  return image;
}

std::optional<PictureFormat> PictureFormatOf(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return std::nullopt;
  std::string extension = path.substr(dot + 1);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == "png") return PictureFormat::kPng;
  if (extension == "svg") return PictureFormat::kSvg;
  if (extension == "pdf") return PictureFormat::kPdf;
  return std::nullopt;
}

std::string RenderChartBytes(QChart* chart, int width, int height, PictureFormat format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (format == PictureFormat::kPng) {
    RenderChartPicture(chart, width, height).save(&buffer, "PNG");
  } else {
    QGraphicsScene scene;
    PlaceChart(scene, chart, width, height);
    if (format == PictureFormat::kSvg) {
      QSvgGenerator svg;
      svg.setOutputDevice(&buffer);
      svg.setSize(QSize(width, height));
      svg.setViewBox(QRect(0, 0, width, height));
      // the generator writes the title into its markup as it stands
      svg.setTitle(PlainTitle(chart).toHtmlEscaped());
      Paint(scene, svg, width, height, true);
      buffer.close();
      // Qt's name for the default family means nothing to a browser; its generic one does
      bytes.replace("font-family=\"Sans Serif\"", "font-family=\"sans-serif\"");
    } else {
      // at 72 dots per inch a point of the page is a pixel of the scene
      QPdfWriter pdf(&buffer);
      pdf.setPageSize(QPageSize(QSizeF(width, height), QPageSize::Point));
      pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
      pdf.setResolution(72);
      pdf.setTitle(PlainTitle(chart));
      Paint(scene, pdf, width, height, true);
    }
  }
  return bytes.toStdString();
}

}  // namespace ravlox::gui
