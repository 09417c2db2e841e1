/*
 * Draws a twelve-month line chart of collected against billed amounts, using Qt Charts inside a
 * TrendChartView. A stacked layout switches between a no-data label and the chart page. Each
 * setPoints runs rebuild, which throws away every series and axis and builds two line series with
 * category axes. applyPalette then colours the legend dots, lines and axes, and runs again
 * whenever the widget's palette changes. The view gets the month count, plus a tooltip callback
 * that reads m_points by month index when it is called.
 */
#include "features/dashboard/presentation/collection_trend_chart.h"

#include "core/fmt.h"
#include "core/money.h"
#include "core/theme/app_theme.h"
#include "features/dashboard/presentation/chart_palette.h"
#include "features/dashboard/presentation/legend_dot.h"
#include "features/dashboard/presentation/no_data_label.h"
#include "features/dashboard/presentation/trend_chart_view.h"

#include <QCategoryAxis>
#include <QChart>
#include <QEasingCurve>
#include <QEvent>
#include <QGraphicsLayout>
#include <QHBoxLayout>
#include <QLineSeries>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace nivora {

namespace {

constexpr int kAnimationMilliseconds = 150;
constexpr qreal kLineWidth = 2;
constexpr qreal kMarkerSize = 6;

}  // namespace

// A largest amount of 100000 paisa gives a top of 115000, leaving headroom above the highest
// point. When every amount is zero the top is 1, so the axis range is never empty.
double CollectionTrendChart::topOf(const QList<MonthPoint>& points) {
    qint64 largest = 0;
    for (const MonthPoint& point : points) {
        largest = std::max({largest, point.billed.paisa(), point.collected.paisa()});
    }
    const double top = 1.15 * static_cast<double>(largest);
    return top == 0 ? 1 : top;
}

// Only even indexes get a label, so months 0, 2, 4 and so on are named and the odd ones are left
// blank.
QString CollectionTrendChart::bottomLabel(const QList<MonthPoint>& points, int index) {
    if (index < 0 || index >= points.size() || index % 2 != 0) {
        return {};
    }
    return Fmt::shortMonth(points.at(index).month);
}

// llround turns the chart's double back into whole paisa before formatting.
QString CollectionTrendChart::tooltipLine(bool collected, double paisa) {
    return (collected ? QStringLiteral("Collected") : QStringLiteral("Billed")) +
           QStringLiteral("  ") + Money(std::llround(paisa)).format();
}

// For a top of 115000, rough is 23000 and the power is 10000. Factors 1 and 2 fall short, so the
// step is 50000, giving ticks 0, 50000 and 100000. The tiny allowance lets a tick that equals the
// top survive rounding in the running sum. top must be positive, which topOf makes sure of.
QList<double> CollectionTrendChart::leftTicks(double top) {
    // About five steps of 1, 2 or 5 times a power of ten.
    const double rough = top / 5;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power;
    for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
        step = factor * power;
        if (step >= rough) {
            break;
        }
    }
    QList<double> ticks;
    for (double value = 0; value <= top + step * 1e-9; value += step) {
        ticks.append(value);
    }
    return ticks;
}

CollectionTrendChart::CollectionTrendChart(QWidget* parent)
    : QWidget(parent),
      m_stack(new QStackedLayout(this)),
      m_noData(new NoDataLabel(
          QStringLiteral("Collection history appears once you have billed a month."))),
      m_collectedKey(new LegendDot(QColor(), QStringLiteral("Collected"))),
      m_billedKey(new LegendDot(QColor(), QStringLiteral("Billed"))),
      m_view(new TrendChartView(new QChart)) {
    // The no-data label is added to the stack first and the chart page second; rebuild finds the
    // chart page as widget(1).
    auto* chartPage = new QWidget;
    auto* column = new QVBoxLayout(chartPage);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* legend = new QHBoxLayout;
    legend->setContentsMargins(0, 0, 0, 0);
    legend->setSpacing(16);
    legend->addWidget(m_collectedKey);
    legend->addWidget(m_billedKey);
    legend->addStretch(1);
    column->addLayout(legend);
    column->addWidget(m_view, 1);
    m_stack->addWidget(m_noData);
    m_stack->addWidget(chartPage);

    // The chart's own legend, background and margins are turned off; the LegendDot row above the
    // view is the legend.
    QChart* chart = m_view->chart();
    chart->legend()->hide();
    chart->setBackgroundVisible(false);
    chart->setPlotAreaBackgroundVisible(false);
    chart->setMargins(QMargins(0, 0, 0, 0));
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setBackgroundRoundness(0);
    chart->setAnimationOptions(QChart::SeriesAnimations);
    chart->setAnimationDuration(kAnimationMilliseconds);
    chart->setAnimationEasingCurve(QEasingCurve(QEasingCurve::Linear));
    // The callback reads m_points when it is called, so it always uses the latest points passed
    // in.
    m_view->setTooltipAt([this](int index) {
        const MonthPoint& point = m_points.at(index);
        return tooltipLine(true, static_cast<double>(point.collected.paisa())) + QLatin1Char('\n') +
               tooltipLine(false, static_cast<double>(point.billed.paisa()));
    });
    // With no points yet, all_of is true, so the widget starts on the no-data label.
    rebuild();
}

bool CollectionTrendChart::isShowingNoData() const {
    return m_stack->currentWidget() == m_noData;
}

void CollectionTrendChart::setPoints(QList<MonthPoint> points) {
    m_points = std::move(points);
    rebuild();
}

void CollectionTrendChart::rebuild() {
    // An empty list counts as empty too, as does a list where every month has zero billed and zero
    // collected.
    const bool empty = std::all_of(m_points.begin(), m_points.end(), [](const MonthPoint& point) {
        return point.billed.isZero() && point.collected.isZero();
    });
    m_stack->setCurrentWidget(empty ? m_noData : m_stack->widget(1));
    QChart* chart = m_view->chart();
    chart->removeAllSeries();
    // removeAxis hands the axis back to the caller, so each one is deleted here before new ones
    // are made.
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    // A count of 0 tells the view there are no months to point at while the no-data label shows.
    m_view->setMonthCount(empty ? 0 : static_cast<int>(m_points.size()));
    if (empty) {
        return;
    }

    // Series x values are month indexes and y values are paisa, matching the two axes built below.
    auto* collected = new QLineSeries;
    collected->setName(QStringLiteral("Collected"));
    auto* billed = new QLineSeries;
    billed->setName(QStringLiteral("Billed"));
    for (int index = 0; index < m_points.size(); ++index) {
        collected->append(index, static_cast<double>(m_points.at(index).collected.paisa()));
        billed->append(index, static_cast<double>(m_points.at(index).billed.paisa()));
    }
    chart->addSeries(collected);
    chart->addSeries(billed);

    auto* bottom = new QCategoryAxis;
    bottom->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    for (int index = 0; index < m_points.size(); ++index) {
        const QString label = bottomLabel(m_points, index);
        if (!label.isEmpty()) {
            bottom->append(label, index);
        }
    }
    // A little room at both ends so the first and last markers are whole.
    bottom->setRange(-0.3, static_cast<double>(m_points.size()) - 0.7);
    // For twelve points the range runs from -0.3 to 11.3.
    bottom->setGridLineVisible(false);
    bottom->setLineVisible(false);

    const double top = topOf(m_points);
    auto* left = new QCategoryAxis;
    left->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    for (const double tick : leftTicks(top)) {
        // Each tick is labelled with its compact Money text and placed at its paisa value.
        left->append(Money(std::llround(tick)).formatCompact(), tick);
    }
    left->setRange(0, top);
    left->setLineVisible(false);

    chart->addAxis(bottom, Qt::AlignBottom);
    chart->addAxis(left, Qt::AlignLeft);
    for (QLineSeries* series : {collected, billed}) {
        series->attachAxis(bottom);
        series->attachAxis(left);
        series->setPointsVisible(true);
        series->setMarkerSize(kMarkerSize);
    }
    // applyPalette runs after the series and axes exist, so the new ones get their colours.
    applyPalette();
}

// Colours are matched to series by position: collected was added first and billed second, so index
// 0 is collected. The brush colours the point markers.
void CollectionTrendChart::applyPalette() {
    const ChartPalette palette = ChartPalette::current();
    m_collectedKey->setColor(palette.collected);
    m_billedKey->setColor(palette.billed);
    m_view->setLineColor(palette.grid);
    const QList<QAbstractSeries*> series = m_view->chart()->series();
    const QColor colors[] = {palette.collected, palette.billed};
    for (int index = 0; index < series.size() && index < 2; ++index) {
        auto* line = static_cast<QLineSeries*>(series.at(index));
        QPen pen(colors[index], kLineWidth);
        line->setPen(pen);
        line->setBrush(colors[index]);
    }
    // Every axis gets the caption font and the palette's label and grid colours, with shading off.
    QFont font = AppTheme::current().font(TextStyle::caption);
    for (QAbstractAxis* axis : m_view->chart()->axes()) {
        axis->setLabelsColor(palette.axisLabel);
        axis->setLabelsFont(font);
        axis->setGridLineColor(palette.grid);
        axis->setShadesVisible(false);
    }
    m_view->viewport()->update();
}

void CollectionTrendChart::changeEvent(QEvent* event) {
    // Only colours are reapplied here; the series and axes are not rebuilt.
    if (event->type() == QEvent::PaletteChange) {
        applyPalette();
    }
    QWidget::changeEvent(event);
}

}  // namespace nivora
