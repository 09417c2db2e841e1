#pragma once

#include "features/dashboard/domain/month_point.h"

#include <QList>
#include <QWidget>

#include <optional>

class QStackedLayout;

namespace nivora {

class LegendDot;
class TrendChartView;

// Twelve months of cash collected against what was billed, as two lines with a legend, in the
// theme's chart colours; pointing at a month shows both amounts.
class CollectionTrendChart : public QWidget {
    Q_OBJECT

public:
    explicit CollectionTrendChart(QWidget* parent = nullptr);

    void setPoints(QList<MonthPoint> points);
    const QList<MonthPoint>& points() const { return m_points; }
    bool isShowingNoData() const;
    // The chart view, for the tooltip and for pictures of it.
    TrendChartView* view() const { return m_view; }

    // The top of the vertical axis, in paisa: 1.15 times the largest amount, or 1 when all
    // are zero.
    static double topOf(const QList<MonthPoint>& points);
    // The month label under point `index`: every other month from the first, else empty.
    static QString bottomLabel(const QList<MonthPoint>& points, int index);
    // One line of the tooltip: "Collected" or "Billed", two spaces, the amount.
    static QString tooltipLine(bool collected, double paisa);
    // The amounts of the left axis, in paisa, from 0 to at most `top`.
    static QList<double> leftTicks(double top);

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    void applyPalette();

    QList<MonthPoint> m_points;
    QStackedLayout* m_stack;
    QWidget* m_noData;
    LegendDot* m_collectedKey;
    LegendDot* m_billedKey;
    TrendChartView* m_view;
};

}  // namespace nivora
