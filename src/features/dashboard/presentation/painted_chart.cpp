/*
 * Provides what self-painted charts share: size hints, tooltips and the paint entry point, while
 * subclasses supply the drawing, the height and the tooltip text. paintEvent either paints the
 * no-data message over the whole widget, or turns on antialiasing and the caption font and hands
 * the painter, theme and palette to paintChart. sizeHint switches between a short fixed no-data
 * box and the subclass's drawnHeight, and minimumSizeHint reuses that height with the least width.
 */
#include "features/dashboard/presentation/painted_chart.h"

#include "core/theme/app_theme.h"
#include "core/widgets/money_text.h"
#include "features/dashboard/presentation/chart_palette.h"
#include "features/dashboard/presentation/no_data_label.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace nivora {

namespace {

// The height of the no-data sentence's box.
constexpr int noDataHeight = 40;

}  // namespace

PaintedChart::PaintedChart(QString noDataText, Widths widths, QWidget* parent)
    : QWidget(parent), m_noDataText(std::move(noDataText)), m_widths(widths) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
}

QSize PaintedChart::sizeHint() const {
    if (isShowingNoData()) {
        return {m_widths.empty, noDataHeight};
    }
    // drawnHeight is fractional, and rounding up keeps the last line from being clipped: 121.2
    // becomes 122.
    return {m_widths.drawn, static_cast<int>(std::ceil(drawnHeight()))};
}

QSize PaintedChart::minimumSizeHint() const {
    return {m_widths.least, sizeHint().height()};
}

qreal PaintedChart::lineHeight(qreal least) {
    const QFontMetricsF metrics(AppTheme::current().font(TextStyle::caption));
    return std::max<qreal>(least, metrics.height());
}

void PaintedChart::paintAmount(QPainter& painter, const QRectF& box, Money amount,
                               Qt::Alignment alignment, const AppTheme& theme) {
    // The pen colour follows MoneyText's own red rule, so amounts painted here match amounts shown
    // in MoneyText widgets.
    painter.setPen(MoneyText::isRed(amount, true) ? theme.colors().red : theme.colors().text);
    const QFontMetricsF metrics(painter.font());
    painter.drawText(box, alignment | Qt::AlignVCenter,
                     metrics.elidedText(MoneyText::textOf(amount, true), Qt::ElideRight,
                                        box.width()));
}

bool PaintedChart::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (const std::optional<QString> text = tooltipAt(help->pos())) {
            QToolTip::showText(help->globalPos(), *text, this);
        } else {
            // Off the chart's parts the tooltip is hidden, so one shown for a part doesn't stay up
            // after the pointer moves away from it.
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}

void PaintedChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (isShowingNoData()) {
        paintNoData(painter, rect(), m_noDataText);
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    const AppTheme& theme = AppTheme::current();
    painter.setFont(theme.font(TextStyle::caption));
    paintChart(painter, theme, ChartPalette::of(theme));
}

}  // namespace nivora
