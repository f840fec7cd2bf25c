#include "app/overview/ChartImage.h"

#include <QChart>
#include <QGraphicsScene>
#include <QPainter>

QImage ChartImage(QChart& chart, qreal devicePixelRatio) {
    const QRectF area = chart.sceneBoundingRect();
    QImage image((area.size() * devicePixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    QPainter painter(&image);
    // The chart draws its background inset, with rounded corners; in a window the window shows
    // around it, in a picture the chart's own background does.
    painter.fillRect(QRectF(QPointF(), area.size()), chart.backgroundBrush());
    painter.setRenderHint(QPainter::Antialiasing);
    chart.scene()->render(&painter, QRectF(QPointF(), area.size()), area);
    return image;
}
