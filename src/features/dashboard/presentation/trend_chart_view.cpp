/*
 * Tracks which month of a line chart the pointer is near and marks it. Each mouse move goes
 * through hoverAt, which asks monthAt for the nearest month index and repaints the viewport only
 * when that index changes. hoverAt then shows the caller's tooltip for that month, placed below
 * the month's x position at value zero. drawForeground draws a vertical line across the plot area
 * at the hovered month. setMonthCount and setTooltipAt must be called before hovering can find
 * months and show text, and leaving the view clears the hover.
 */
#include "features/dashboard/presentation/trend_chart_view.h"

#include <QMouseEvent>
#include <QToolTip>

#include <cmath>

namespace nivora {

TrendChartView::TrendChartView(QChart* chart, QWidget* parent) : QChartView(chart, parent) {
    setMouseTracking(true);
    setRenderHint(QPainter::Antialiasing);
    setFrameShape(QFrame::NoFrame);
    setStyleSheet(QStringLiteral("background: transparent;"));
}

std::optional<int> TrendChartView::monthAt(const QPoint& position) const {
    if (m_count == 0 || chart()->series().isEmpty()) {
        return std::nullopt;
    }
    const QPointF scenePoint = mapToScene(position);
    const QPointF chartPoint = chart()->mapFromScene(scenePoint);
    // The pointer is mapped into the value space of the first series, and x is rounded to the
    // nearest month: 2.4 gives month 2, and 2.6 gives month 3.
    const QPointF value = chart()->mapToValue(chartPoint, chart()->series().constFirst());
    const int index = static_cast<int>(std::lround(value.x()));
    if (index < 0 || index >= m_count) {
        return std::nullopt;
    }
    // The rounded month is mapped back to pixels to check the real distance. Rounding alone can
    // pick a month far from the pointer when months are widely spaced, so a month more than reach
    // pixels away yields none.
    const QPointF atMonth =
        chart()->mapToPosition(QPointF(index, value.y()), chart()->series().constFirst());
    if (std::abs(atMonth.x() - chartPoint.x()) > reach) {
        return std::nullopt;
    }
    return index;
}

QString TrendChartView::hoverAt(const QPoint& position) {
    const std::optional<int> month = monthAt(position);
    // Repainting only on a change of month avoids redrawing the marker line on every move.
    if (month != m_hovered) {
        m_hovered = month;
        viewport()->update();
    }
    if (!month || !m_tooltipAt) {
        QToolTip::hideText();
        return {};
    }
    const QString text = m_tooltipAt(*month);
    const QPointF top = chart()->mapToPosition(QPointF(*month, 0), chart()->series().constFirst());
    QToolTip::showText(mapToGlobal(mapFromScene(chart()->mapToScene(top))) + QPoint(0, 16), text,
                       this);
    return text;
}

void TrendChartView::mouseMoveEvent(QMouseEvent* event) {
    hoverAt(event->position().toPoint());
    QChartView::mouseMoveEvent(event);
}

void TrendChartView::leaveEvent(QEvent* event) {
    m_hovered.reset();
    viewport()->update();
    QToolTip::hideText();
    QChartView::leaveEvent(event);
}

void TrendChartView::drawForeground(QPainter* painter, const QRectF& rect) {
    QChartView::drawForeground(painter, rect);
    if (!m_hovered || chart()->series().isEmpty()) {
        return;
    }
    const QRectF plot = chart()->plotArea();
    const QPointF at =
        chart()->mapToPosition(QPointF(*m_hovered, 0), chart()->series().constFirst());
    // The x comes from the month's position and the y range from the plot area's top and bottom,
    // so the line spans the whole plot whatever the values.
    const QPointF scene = chart()->mapToScene(QPointF(at.x(), 0));
    const QPointF top = chart()->mapToScene(plot.topLeft());
    const QPointF bottom = chart()->mapToScene(plot.bottomLeft());
    painter->save();
    painter->setPen(QPen(m_lineColor, 1));
    painter->drawLine(QPointF(scene.x(), top.y()), QPointF(scene.x(), bottom.y()));
    painter->restore();
}

}  // namespace nivora
