#pragma once

#include <QChartView>
#include <QPointF>
#include <QString>

#include <functional>
#include <memory>

// What the mouse points at in a chart's own values (x and y as its axes count them), put in
// words for a tooltip; "" for nothing to tell.
using ChartTipText = std::function<QString(const QPointF& value)>;

// A chart view that tells the value under the mouse in a tooltip. It asks the chart's axes
// rather than waiting for a bar or a point to be hovered: a bar of height zero, or a day
// between two drawn points, is told as well.
class CTipChartView : public QChartView {
    Q_OBJECT
public:
    CTipChartView(std::unique_ptr<QChart> chart, ChartTipText tipText);

    // The tooltip for the mouse at pos in the viewport; "" off the plot.
    QString TipTextAt(const QPoint& pos) const;

protected:
    bool viewportEvent(QEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void leaveEvent(QEvent* pEvent) override;

private:
    // pos in the viewport, globalPos on the screen.
    void ShowTip(const QPoint& pos, const QPoint& globalPos);

    ChartTipText m_tipText;
};
