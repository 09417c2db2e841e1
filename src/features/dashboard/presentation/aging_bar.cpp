/*
 * Draws the arrears-by-age chart on top of PaintedChart: setSlices stores the slices, then asks
 * for new geometry and a repaint. paintChart and tooltipAt both rebuild the segment boxes from the
 * current width through segments, so pointing hits exactly what was drawn. Under the bar, at
 * legendTop, each slice gets one legend line with a dot, its band label, its share of the total
 * and its amount. drawnHeight gives the base class the height of that legend.
 */
#include "features/dashboard/presentation/aging_bar.h"

#include "core/theme/app_theme.h"
#include "features/dashboard/presentation/chart_palette.h"
#include "features/dashboard/presentation/legend_dot.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace nivora {

namespace {

// The right-hand column holding each legend line's amount; the share text ends kAmountGap px to
// its left.
constexpr int kAmountWidth = 78;
constexpr int kAmountGap = 10;

// Adds up the slice amounts, starting from a default Money; segments and shareText guard on the
// result before dividing by it.
Money totalOf(const QList<AgingSlice>& slices) {
    Money total;
    for (const AgingSlice& slice : slices) {
        total += slice.amount;
    }
    return total;
}

}  // namespace

AgingBar::AgingBar(QWidget* parent)
    : PaintedChart(noDataMessage(), {.empty = 200, .drawn = 280, .least = 160}, parent) {}

// updateGeometry is needed because drawnHeight grows with the number of slices, and update
// repaints with the new ones.
void AgingBar::setSlices(QList<AgingSlice> slices) {
    m_slices = std::move(slices);
    updateGeometry();
    update();
}

// Positions past the fourth reuse the last ramp colour: position 5 reads entry 3. Both palettes
// define four ramp entries, so the clamp keeps at() in range.
QColor AgingBar::colorAt(const ChartPalette& palette, int position) {
    return palette.agingRamp.at(std::min(position, 3));
}

// Amount 1 of total 3 gives 33.33, which rounds to "33%". Each share is rounded on its own, so the
// shares need not add up to 100.
QString AgingBar::shareText(Money amount, Money total) {
    if (total.paisa() == 0) {
        return {};
    }
    const double share =
        static_cast<double>(amount.paisa()) * 100 / static_cast<double>(total.paisa());
    return QStringLiteral("%1%").arg(std::llround(share));
}

QString AgingBar::tooltipFor(const AgingSlice& slice) {
    return QStringLiteral("%1\n%2 across %3 challans")
        .arg(AgingBucket(slice.bucket).label(), slice.amount.format())
        .arg(slice.count);
}

// For width 300 with amounts 50, 30 and 20: two gaps leave 296 px, so the widths are 148, 88.8 and
// 59.2, and the lefts are 0, 150 and 240.8. A zero amount gets a zero-width box but still takes a
// gap. With no slices or a non-positive total, no boxes are returned.
QList<QRectF> AgingBar::segments(const QList<AgingSlice>& slices, qreal width) {
    QList<QRectF> boxes;
    const Money total = totalOf(slices);
    if (slices.isEmpty() || total.paisa() <= 0) {
        return boxes;
    }
    const qreal drawable =
        std::max<qreal>(0, width - segmentGap * static_cast<qreal>(slices.size() - 1));
    qreal left = 0;
    for (const AgingSlice& slice : slices) {
        const qreal share =
            drawable * static_cast<qreal>(slice.amount.paisa()) / static_cast<qreal>(total.paisa());
        boxes.append(QRectF(left, 0, share, barHeight));
        left += share + segmentGap;
    }
    return boxes;
}

qreal AgingBar::lineHeight() {
    return PaintedChart::lineHeight(LegendDot::dotSize);
}

// Four slices give legendTop + 4 lines + 3 gaps. With no slices the value drops below legendTop,
// but isShowingNoData is then true.
qreal AgingBar::drawnHeight() const {
    const qreal lines = static_cast<qreal>(m_slices.size());
    return legendTop + lines * lineHeight() + (lines - 1) * legendGap;
}

// segments returns one box per slice in slice order, so a box's index is also its slice's index.
std::optional<QString> AgingBar::tooltipAt(const QPoint& position) const {
    const QList<QRectF> boxes = segments(m_slices, width());
    for (int index = 0; index < boxes.size(); ++index) {
        if (boxes.at(index).contains(position)) {
            return tooltipFor(m_slices.at(index));
        }
    }
    return std::nullopt;
}

void AgingBar::paintChart(QPainter& painter, const AppTheme& theme, const ChartPalette& palette) {
    const QList<QRectF> boxes = segments(m_slices, width());
    painter.setPen(Qt::NoPen);
    for (int index = 0; index < boxes.size(); ++index) {
        painter.setBrush(colorAt(palette, index));
        painter.drawRoundedRect(boxes.at(index), 3, 3);
    }

    const Money total = totalOf(m_slices);
    for (int index = 0; index < m_slices.size(); ++index) {
        const AgingSlice& slice = m_slices.at(index);
        // Each legend line sits one line height plus legendGap below the one before it.
        const qreal top = legendTop + index * (lineHeight() + legendGap);
        const qreal centre = top + lineHeight() / 2;
        LegendDot::paint(painter, 0, centre, colorAt(palette, index),
                         AgingBucket(slice.bucket).label());
        // The amount is right-aligned in the last kAmountWidth px. The share is right-aligned in
        // the space left of it, so it ends kAmountGap px before the amount.
        paintAmount(painter, QRectF(width() - kAmountWidth, top, kAmountWidth, lineHeight()),
                    slice.amount, Qt::AlignRight, theme);
        painter.setPen(theme.colors().textTertiary);
        painter.drawText(QRectF(0, top, width() - kAmountWidth - kAmountGap, lineHeight()),
                         Qt::AlignRight | Qt::AlignVCenter, shareText(slice.amount, total));
    }
}

}  // namespace nivora
