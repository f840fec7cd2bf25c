#pragma once

#include <QImage>
#include <QtGlobal>

class QChart;

// The chart alone as a picture, as large as the chart at devicePixelRatio: none of the window
// around it, its own background out to the corners.
QImage ChartImage(QChart& chart, qreal devicePixelRatio);
