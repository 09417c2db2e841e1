/*
 * Lays out the dashboard as a scroll area over one column: rows of KPI tiles, the birthdays card,
 * the collection-trend card, the class and aging cards side by side, then the defaulters card. The
 * tiles are made once in the constructor from DashboardTile::rowsFor over a default
 * DashboardStats. setStats later fills them by row and index, so rowsFor must give the same shape
 * for any stats, and tileIcons must match it. setStats also passes each stats list to its chart,
 * and setBirthdays passes straight through to the birthdays card.
 */
#include "features/dashboard/presentation/dashboard_body.h"

#include "core/widgets/glyph_painter.h"
#include "core/widgets/kpi_tile.h"
#include "core/widgets/line_icon.h"
#include "core/widgets/section_card.h"
#include "features/dashboard/domain/dashboard_tile.h"
#include "features/dashboard/presentation/aging_bar.h"
#include "features/dashboard/presentation/class_revenue_chart.h"
#include "features/dashboard/presentation/collection_trend_chart.h"
#include "features/dashboard/presentation/defaulter_list.h"
#include "features/dashboard/presentation/upcoming_birthdays_card.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace nivora {

namespace {

// One icon per tile, in the order of DashboardTile::rowsFor.
QList<QList<QIcon>> tileIcons() {
    // The line icons are drawn in black; the rows hold four, four and two icons, and the
    // constructor reads them by the same row and index as the tiles.
    const QColor ink(Qt::black);
    return {
        {GlyphPainter::icon(GlyphPainter::Glyph::wallet),
         LineIcon::make(LineIcon::Glyph::challans, ink),
         LineIcon::make(LineIcon::Glyph::reports, ink),
         GlyphPainter::icon(GlyphPainter::Glyph::warning)},
        {LineIcon::make(LineIcon::Glyph::expenses, ink),
         GlyphPainter::icon(GlyphPainter::Glyph::success),
         LineIcon::make(LineIcon::Glyph::alerts, ink),
         LineIcon::make(LineIcon::Glyph::students, ink)},
        {GlyphPainter::icon(GlyphPainter::Glyph::people),
         GlyphPainter::icon(GlyphPainter::Glyph::document)},
    };
}

// A chart card: the chart inside a scrolling area when it may grow past the card.
QWidget* scrolling(QWidget* chart) {
    // Horizontal scrolling is off and the area resizes the chart to its width, so only vertical
    // scrolling is possible. Both backgrounds are left unfilled so the card shows through.
    auto* area = new QScrollArea;
    area->setWidget(chart);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->viewport()->setAutoFillBackground(false);
    chart->setAutoFillBackground(false);
    return area;
}

SectionCard* chartCard(const QString& title, const QString& subtitle, QWidget* chart) {
    auto* card = new SectionCard(title, subtitle);
    card->setChild(chart);
    // Every chart card has the same fixed height; a chart taller than that scrolls inside its card
    // when it is wrapped by scrolling.
    card->setFixedHeight(DashboardBody::chartCardHeight);
    return card;
}

}  // namespace

DashboardBody::DashboardBody(QWidget* parent)
    : QScrollArea(parent),
      m_birthdays(new UpcomingBirthdaysCard),
      m_trend(new CollectionTrendChart),
      m_classes(new ClassRevenueChart),
      m_aging(new AgingBar),
      m_defaulters(new DefaulterList) {
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("dashboardBody"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(0);

    // Default stats give the tile labels and layout before any real figures arrive; the values
    // start blank.
    const QList<QList<DashboardTile>> rows = DashboardTile::rowsFor(DashboardStats());
    const QList<QList<QIcon>> icons = tileIcons();
    for (int row = 0; row < rows.size(); ++row) {
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        QList<KpiTile*> tiles;
        for (int index = 0; index < rows.at(row).size(); ++index) {
            auto* tile = new KpiTile(rows.at(row).at(index).label, QString());
            tile->setIcon(icons.at(row).at(index));
            line->addWidget(tile, 1);
            tiles.append(tile);
        }
        m_tiles.append(tiles);
        column->addLayout(line);
        // Rows of tiles are 8 px apart, with 12 px after the last row.
        column->addSpacing(row + 1 < rows.size() ? 8 : 12);
    }

    column->addWidget(m_birthdays);
    column->addSpacing(12);
    column->addWidget(
        chartCard(QStringLiteral("Collection against billing"),
                  QStringLiteral("Cash received each month against what was charged."), m_trend));
    column->addSpacing(12);
    auto* split = new QHBoxLayout;
    split->setSpacing(12);
    // Both cards get a stretch of 1, so each takes half the row.
    split->addWidget(
        chartCard(QStringLiteral("Billing by class"),
                  QStringLiteral("Largest first, top eight classes."), scrolling(m_classes)),
        1);
    split->addWidget(chartCard(QStringLiteral("How old the arrears are"),
                               QStringLiteral("Outstanding money by how long it has been due."),
                               scrolling(m_aging)),
                     1);
    column->addLayout(split);
    column->addSpacing(12);
    auto* defaulters =
        new SectionCard(QStringLiteral("Top defaulters"),
                        QStringLiteral("Students owing the most, oldest unpaid challan shown."));
    defaulters->setChild(m_defaulters);
    column->addWidget(defaulters);
    column->addStretch(1);
    setWidget(content);
}

void DashboardBody::setStats(const DashboardStats& stats) {
    // m_tiles is indexed with the shape rowsFor gives now, which must be the shape built in the
    // constructor.
    const QList<QList<DashboardTile>> rows = DashboardTile::rowsFor(stats);
    for (int row = 0; row < rows.size(); ++row) {
        for (int index = 0; index < rows.at(row).size(); ++index) {
            const DashboardTile& figure = rows.at(row).at(index);
            KpiTile* tile = m_tiles.at(row).at(index);
            tile->setLabel(figure.label);
            tile->setValue(figure.value);
            tile->setCaption(figure.caption);
            tile->setRiseIsGood(figure.riseIsGood);
            tile->setDelta(figure.change);
        }
    }
    // Each chart receives its own part of the stats; the class chart trims its list and the trend
    // chart rebuilds from scratch.
    m_trend->setPoints(stats.trend);
    m_classes->setRows(stats.byClass);
    m_aging->setSlices(stats.aging);
    m_defaulters->setRows(stats.topDefaulters);
}

void DashboardBody::setBirthdays(const QList<Birthday>& birthdays, const QDate& today) {
    m_birthdays->setBirthdays(birthdays, today);
}

}  // namespace nivora
