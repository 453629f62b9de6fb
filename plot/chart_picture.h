#pragma once
// Charts shown in a window, or drawn into a picture without one.

#include <QChart>
#include <QChartView>
#include <QImage>
#include <optional>
#include <string>

namespace ravlox::gui {

// A chart's title takes markup: this one shows `text` as written.
QString ChartTitle(const QString& text);

// Fills `window` with a view of `chart` (which the view takes over), without animations.
QChartView* FillWithChartView(QWidget& window, QChart* chart);

// Draws `chart` (taking it over) as a picture of width x height pixels on white.
QImage RenderChartPicture(QChart* chart, int width, int height);

enum class PictureFormat { kPng, kSvg, kPdf };
// By the path's extension, ".png", ".svg" or ".pdf" in any letter case; else nothing.
std::optional<PictureFormat> PictureFormatOf(const std::string& path);
// The bytes of `chart` (taken over) drawn at width x height: a PNG of that many pixels, an
// SVG of that size, or a PDF of one page of that many points, all from the same scene.
std::string RenderChartBytes(QChart* chart, int width, int height, PictureFormat format);

}  // namespace ravlox::gui
