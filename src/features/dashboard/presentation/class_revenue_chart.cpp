/*
 * Draws billing per class as horizontal bars on top of PaintedChart. Each row has an elided class
 * label in the left labelWidth px, a track with a fill, and the compact billed amount in the right
 * amountWidth px. trackOf and rowAt share one row step of line height plus rowGap, so tooltipAt
 * uses them to find the bar under the pointer. setRows keeps only the first maxClasses rows.
 */
#include "features/dashboard/presentation/class_revenue_chart.h"

#include "core/theme/app_theme.h"
#include "core/widgets/theme_color.h"
#include "features/dashboard/presentation/chart_palette.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace nivora {

ClassRevenueChart::ClassRevenueChart(QWidget* parent)
    : PaintedChart(noDataMessage(),
                   {.empty = 320, .drawn = 320, .least = labelWidth + amountWidth + 60}, parent) {}

void ClassRevenueChart::setRows(QList<ClassRevenue> rows) {
    // mid keeps at most the first eight rows in the caller's order; a shorter list is kept whole.
    m_rows = rows.mid(0, maxClasses);
    updateGeometry();
    update();
}

// For a 200 px track with largest 1000: billed 50 gives 10 px, and billed 5 gives 1 px, which is
// raised to 3. In a track only 2 px wide, the floor drops to 2 so the clamp's bounds stay in
// order.
qreal ClassRevenueChart::fillWidth(qreal available, qint64 billed, qint64 largest) {
    if (largest <= 0 || billed <= 0) {
        return 0;
    }
    const qreal width = available * static_cast<qreal>(billed) / static_cast<qreal>(largest);
    return std::clamp<qreal>(width, std::min<qreal>(3, available), available);
}

QString ClassRevenueChart::tooltipFor(const ClassRevenue& row) {
    return QStringLiteral("%1\nBilled %2\nCollected %3\n%4 students")
        .arg(row.className, row.billed.format(), row.paid.format())
        .arg(row.students);
}

// The track starts after the label column and ends rowGap plus amountWidth before the right edge.
// It is centred in its line; its width never goes negative.
QRectF ClassRevenueChart::trackOf(int index) const {
    const qreal top = index * (lineHeight() + rowGap);
    const qreal left = labelWidth;
    const qreal trackWidth = std::max<qreal>(0, width() - labelWidth - rowGap - amountWidth);
    return {left, top + (lineHeight() - barHeight) / 2, trackWidth, barHeight};
}

// If the step were 30 with a line height of 20, y = 25 falls in row 0's gap and returns -1.
// Heights above the first row or below the last also return -1.
int ClassRevenueChart::rowAt(qreal y) const {
    const qreal step = lineHeight() + rowGap;
    const int index = static_cast<int>(std::floor(y / step));
    if (index < 0 || index >= m_rows.size() || y - index * step > lineHeight()) {
        return -1;
    }
    return index;
}

std::optional<QString> ClassRevenueChart::tooltipAt(const QPoint& position) const {
    const int index = rowAt(position.y());
    // Only the track shows a tooltip; the label and the amount beside it do not.
    if (index >= 0 && trackOf(index).contains(position)) {
        return tooltipFor(m_rows.at(index));
    }
    return std::nullopt;
}

void ClassRevenueChart::paintChart(QPainter& painter, const AppTheme& theme,
                                   const ChartPalette& palette) {
    const QFontMetricsF metrics(painter.font());
    // Bars are scaled to the largest billed amount among the rows shown, not the whole list.
    qint64 largest = 0;
    for (const ClassRevenue& row : m_rows) {
        largest = std::max(largest, row.billed.paisa());
    }
    for (int index = 0; index < m_rows.size(); ++index) {
        const ClassRevenue& row = m_rows.at(index);
        const QRectF track = trackOf(index);
        const QRectF line(0, index * (lineHeight() + rowGap), width(), lineHeight());

        painter.setPen(theme.colors().textSecondary);
        painter.drawText(QRectF(line.left(), line.top(), labelWidth - 6, line.height()),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(row.className, Qt::ElideRight, labelWidth - 6));

        painter.setPen(Qt::NoPen);
        // The track is the grid colour at half strength, and the fill drawn over it is the
        // collected colour.
        painter.setBrush(fadedColor(palette.grid, 0.5));
        painter.drawRoundedRect(track, 4, 4);
        const qreal fill = fillWidth(track.width(), row.billed.paisa(), largest);
        if (fill > 0) {
            painter.setBrush(palette.collected);
            painter.drawRoundedRect(QRectF(track.topLeft(), QSizeF(fill, track.height())), 4, 4);
        }

        paintAmount(painter, QRectF(width() - amountWidth, line.top(), amountWidth, line.height()),
                    row.billed, Qt::AlignLeft, theme);
    }
}

}  // namespace nivora
