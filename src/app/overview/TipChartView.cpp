#include "app/overview/TipChartView.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>

CTipChartView::CTipChartView(std::unique_ptr<QChart> chart, ChartTipText tipText)
    : QChartView(chart.release()), m_tipText(std::move(tipText)) {
    setMouseTracking(true);
}

QString CTipChartView::TipTextAt(const QPoint& pos) const {
    const QPointF inChart = chart()->mapFromScene(mapToScene(pos));
    if (!chart()->plotArea().contains(inChart) || chart()->series().isEmpty())
        return {};
    return m_tipText(chart()->mapToValue(inChart));
}

void CTipChartView::ShowTip(const QPoint& pos, const QPoint& globalPos) {
    const QString text = TipTextAt(pos);
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(globalPos, text, this);
}

bool CTipChartView::viewportEvent(QEvent* pEvent) {
    // The scene would answer the mouse's rest with the tooltip of the item under it, which the
    // chart's items have none of, and so hide this view's tip.
    if (pEvent->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(pEvent);
        ShowTip(help->pos(), help->globalPos());
        return true;
    }
    return QChartView::viewportEvent(pEvent);
}

void CTipChartView::mouseMoveEvent(QMouseEvent* pEvent) {
    QChartView::mouseMoveEvent(pEvent);
    ShowTip(pEvent->position().toPoint(), pEvent->globalPosition().toPoint());
}

void CTipChartView::leaveEvent(QEvent* pEvent) {
    QToolTip::hideText();
    QChartView::leaveEvent(pEvent);
}
