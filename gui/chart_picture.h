#pragma once
// A chart drawn into a picture, without a window.

#include <QChart>
#include <QImage>

namespace ravlox::gui {

// Draws `chart` (taking it over) as a picture of width x height pixels on white.
QImage RenderChartPicture(QChart* chart, int width, int height);

}  // namespace ravlox::gui
