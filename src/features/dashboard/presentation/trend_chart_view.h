#pragma once

#include <QChartView>

#include <functional>
#include <optional>

namespace nivora {

// The line chart's view: while the pointer is within 10 px of a month it draws a vertical line
// there and shows the tooltip that `tooltipAt` gives for that month.
class TrendChartView : public QChartView {
    Q_OBJECT

public:
    explicit TrendChartView(QChart* chart, QWidget* parent = nullptr);

    void setMonthCount(int count) { m_count = count; }
    void setTooltipAt(std::function<QString(int)> tooltipAt) { m_tooltipAt = std::move(tooltipAt); }
    void setLineColor(const QColor& color) { m_lineColor = color; }
    // The month under a point of the view, when one is within reach.
    std::optional<int> monthAt(const QPoint& position) const;
    std::optional<int> hovered() const { return m_hovered; }
    // As a hover at `position` would: returns the tooltip shown, empty for none.
    QString hoverAt(const QPoint& position);

    static constexpr qreal reach = 10;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void drawForeground(QPainter* painter, const QRectF& rect) override;

private:
    int m_count = 0;
    std::function<QString(int)> m_tooltipAt;
    QColor m_lineColor;
    std::optional<int> m_hovered;
};

}  // namespace nivora
