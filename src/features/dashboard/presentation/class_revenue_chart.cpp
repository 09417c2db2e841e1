#include "features/dashboard/presentation/class_revenue_chart.h"

#include "core/theme/app_theme.h"
#include "core/widgets/money_text.h"
#include "core/widgets/theme_color.h"
#include "features/dashboard/presentation/chart_palette.h"
#include "features/dashboard/presentation/no_data_label.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace nivora {

ClassRevenueChart::ClassRevenueChart(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
}

void ClassRevenueChart::setRows(QList<ClassRevenue> rows) {
    m_rows = rows.mid(0, maxClasses);
    updateGeometry();
    update();
}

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

qreal ClassRevenueChart::lineHeight() const {
    const QFontMetricsF metrics(AppTheme::current().font(TextStyle::caption));
    return std::max<qreal>(barHeight, metrics.height());
}

QSize ClassRevenueChart::sizeHint() const {
    const int rows = static_cast<int>(m_rows.size());
    if (rows == 0) {
        return {320, 40};
    }
    return {320, static_cast<int>(std::ceil(rows * (lineHeight() + rowGap)))};
}

QSize ClassRevenueChart::minimumSizeHint() const {
    return {labelWidth + amountWidth + 60, sizeHint().height()};
}

QRectF ClassRevenueChart::trackOf(int index) const {
    const qreal top = index * (lineHeight() + rowGap);
    const qreal left = labelWidth;
    const qreal trackWidth = std::max<qreal>(0, width() - labelWidth - rowGap - amountWidth);
    return {left, top + (lineHeight() - barHeight) / 2, trackWidth, barHeight};
}

int ClassRevenueChart::rowAt(qreal y) const {
    const qreal step = lineHeight() + rowGap;
    const int index = static_cast<int>(std::floor(y / step));
    if (index < 0 || index >= m_rows.size() || y - index * step > lineHeight()) {
        return -1;
    }
    return index;
}

bool ClassRevenueChart::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int index = rowAt(help->pos().y());
        if (index >= 0 && trackOf(index).contains(help->pos())) {
            QToolTip::showText(help->globalPos(), tooltipFor(m_rows.at(index)), this);
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}

void ClassRevenueChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (isShowingNoData()) {
        paintNoData(painter, rect(), noDataMessage());
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    const AppTheme& theme = AppTheme::current();
    const ChartPalette palette = ChartPalette::of(theme);
    const QFont font = theme.font(TextStyle::caption);
    const QFontMetricsF metrics(font);
    painter.setFont(font);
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
        painter.setBrush(fadedColor(palette.grid, 0.5));
        painter.drawRoundedRect(track, 4, 4);
        const qreal fill = fillWidth(track.width(), row.billed.paisa(), largest);
        if (fill > 0) {
            painter.setBrush(palette.collected);
            painter.drawRoundedRect(QRectF(track.topLeft(), QSizeF(fill, track.height())), 4, 4);
        }

        painter.setPen(MoneyText::isRed(row.billed, true) ? theme.colors().red
                                                          : theme.colors().text);
        const QRectF amount(width() - amountWidth, line.top(), amountWidth, line.height());
        painter.drawText(
            amount, Qt::AlignLeft | Qt::AlignVCenter,
            metrics.elidedText(MoneyText::textOf(row.billed, true), Qt::ElideRight, amountWidth));
    }
}

}  // namespace nivora
