#pragma once

#include "features/dashboard/domain/aging_slice.h"
#include "features/dashboard/presentation/painted_chart.h"

#include <QColor>
#include <QList>

namespace nivora {

struct ChartPalette;

// The age of the arrears: one bar split into a segment per aging band in proportion to its
// amount, and a legend line per band with its share and amount; pointing at a segment shows
// its band, amount and challans.
class AgingBar : public PaintedChart {
    Q_OBJECT

public:
    explicit AgingBar(QWidget* parent = nullptr);

    void setSlices(QList<AgingSlice> slices);
    const QList<AgingSlice>& slices() const { return m_slices; }
    // Shown in place of the chart when there is nothing to draw.
    static QString noDataMessage() { return QStringLiteral("Nothing is outstanding. "); }
    bool isShowingNoData() const override { return m_slices.isEmpty(); }

    // The colour of the slice at `position` in the bar: the ramp follows the place, not the
    // band.
    static QColor colorAt(const ChartPalette& palette, int position);
    // The slice's share of the total as a whole percentage ("33%"), empty when the total is 0.
    static QString shareText(Money amount, Money total);
    // What pointing at the slice's segment shows.
    static QString tooltipFor(const AgingSlice& slice);
    // The segments across `width` px, 2 px apart.
    static QList<QRectF> segments(const QList<AgingSlice>& slices, qreal width);

    static constexpr int barHeight = 22;
    static constexpr int segmentGap = 2;
    static constexpr int legendTop = barHeight + 14;
    static constexpr int legendGap = 8;

protected:
    qreal drawnHeight() const override;
    std::optional<QString> tooltipAt(const QPoint& position) const override;
    void paintChart(QPainter& painter, const AppTheme& theme,
                    const ChartPalette& palette) override;

private:
    static qreal lineHeight();

    QList<AgingSlice> m_slices;
};

}  // namespace nivora
