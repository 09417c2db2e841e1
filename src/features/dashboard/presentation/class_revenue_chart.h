#pragma once

#include "features/dashboard/domain/class_revenue.h"
#include "features/dashboard/presentation/painted_chart.h"

#include <QList>

namespace nivora {

// Billing by class as horizontal bars: the eight largest classes, each bar as long as its
// share of the largest, with the compact amount beside it; pointing at a bar shows the class's
// billing, collection and students.
class ClassRevenueChart : public PaintedChart {
    Q_OBJECT

public:
    explicit ClassRevenueChart(QWidget* parent = nullptr);

    void setRows(QList<ClassRevenue> rows);
    // The classes drawn: the first eight of the list.
    const QList<ClassRevenue>& shownRows() const { return m_rows; }
    // Shown in place of the chart when there is nothing to draw.
    static QString noDataMessage() {
        return QStringLiteral("Class-wise billing appears once challans exist.");
    }
    bool isShowingNoData() const override { return m_rows.isEmpty(); }

    // The bar's fill in a track `available` px wide: in proportion to the largest, never
    // more than the track, and at least a 3 px sliver for any amount above zero.
    static qreal fillWidth(qreal available, qint64 billed, qint64 largest);
    // The four lines shown when pointing at the class's bar.
    static QString tooltipFor(const ClassRevenue& row);
    // The row at a height, or -1.
    int rowAt(qreal y) const;
    // The bar's track of row `index` at the current width.
    QRectF trackOf(int index) const;

    static constexpr int maxClasses = 8;
    static constexpr int labelWidth = 84;
    static constexpr int amountWidth = 78;
    static constexpr int barHeight = 16;
    static constexpr int rowGap = 10;

protected:
    qreal drawnHeight() const override {
        return static_cast<qreal>(m_rows.size()) * (lineHeight() + rowGap);
    }
    std::optional<QString> tooltipAt(const QPoint& position) const override;
    void paintChart(QPainter& painter, const AppTheme& theme,
                    const ChartPalette& palette) override;

private:
    static qreal lineHeight() { return PaintedChart::lineHeight(barHeight); }

    QList<ClassRevenue> m_rows;
};

}  // namespace nivora
