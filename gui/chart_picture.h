#pragma once
// Charts shown in a window, or drawn into a picture without one.

#include <QChart>
#include <QChartView>
#include <QImage>

namespace ravlox::gui {

// Fills `window` with a view of `chart` (which the view takes over), without animations.
QChartView* FillWithChartView(QWidget& window, QChart* chart);

// Draws `chart` (taking it over) as a picture of width x height pixels on white.
QImage RenderChartPicture(QChart* chart, int width, int height);

}  // namespace ravlox::gui
