/*
 * Paints a report's totals row against a DataGridView held by reference, which therefore has to
 * outlive this widget. For each column up to the lower of the grid's column count and the number
 * of totals, it takes the grid's span, insets it by the cell padding and draws the total elided.
 * The painter is shifted by the grid's horizontal offset, and a repaint is tied to the grid's
 * horizontal scroll bar, so the totals stay under their columns while scrolling.
 */
#include "features/reports/presentation/report_totals_line.h"

#include "core/theme/app_theme.h"
#include "core/widgets/data_grid_view.h"
#include "core/widgets/grid_list_view.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QScrollBar>

#include <cmath>

namespace nivora {

ReportTotalsLine::ReportTotalsLine(const DataGridView& grid, QWidget* parent)
    : QWidget(parent), m_grid(grid) {
    // The fixed vertical policy keeps the height at sizeHint.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(grid.listView()->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            qOverload<>(&QWidget::update));
}

void ReportTotalsLine::setTotals(const QStringList& totals) {
    m_totals = totals;
    updateGeometry();
    update();
}

QFont ReportTotalsLine::totalsFont() {
    QFont font = AppTheme::current().font(TextStyle::body);
    font.setWeight(QFont::DemiBold);
    return font;
}

QSize ReportTotalsLine::sizeHint() const {
    const int text = static_cast<int>(std::ceil(QFontMetricsF(totalsFont()).height()));
    // For example, a text height of 17.4 rounds to 18, giving 2 * 8 + 18 + 1 = 35, where the 1 is
    // the top rule; the width of 100 is nominal and the layout sets the real one.
    return {100, 2 * verticalPadding + text + 1};
}

void ReportTotalsLine::paintEvent(QPaintEvent*) {
    const ThemeColors& colors = AppTheme::current().colors();
    QPainter painter(this);
    painter.setPen(colors.divider);
    // The rule is drawn before the shift, so it spans the visible width whatever the scroll.
    painter.drawLine(0, 0, width(), 0);

    const QFont lettering = totalsFont();
    const QFontMetricsF metrics(lettering);
    painter.setFont(lettering);
    painter.setPen(colors.text);
    painter.translate(-m_grid.horizontalOffset(), 0);
    // The spans are in the grid's content coordinates, which the translation maps onto the
    // scrolled view.
    const QList<QPair<int, int>> spans = m_grid.columnSpans(m_grid.contentWidth());
    for (int column = 0; column < m_grid.columnCount() && column < m_totals.size(); ++column) {
        const auto [x, span] = spans.at(column);
        // The box starts at y = 1, below the rule.
        const QRectF box(x + DataGridView::cellPadding, 1, span - 2 * DataGridView::cellPadding,
                         height() - 1);
        // A column narrower than twice the padding leaves no room, so its total is skipped.
        if (box.width() <= 0) {
            continue;
        }
        // Numeric columns are right-aligned, matching the amounts above them.
        const bool right = m_grid.column(column).numeric;
        painter.drawText(box, (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                         metrics.elidedText(m_totals.at(column), Qt::ElideRight, box.width()));
    }
}

}  // namespace nivora
