/*
 * Builds the Alerts page and refills it from the alert summary, the sibling review names and the
 * app settings. The constructor stacks three content pages (an error bar, an empty state, and a
 * list of four tiles over a grid) below a review warning box, then follows the three providers
 * that reload reads. In reload, the review warning is worked out on its own, so reviews that fail
 * to load never hide the list. A summary that fails to load switches to the error page rather than
 * to an empty list. Tapping a row writes that student's id into the students area's
 * selected-student provider.
 */
#include "features/alerts/alerts_screen.h"

#include "app/app_scope.h"
#include "core/core_providers.h"
#include "core/widgets/empty_state.h"
#include "core/widgets/glyph_painter.h"
#include "core/widgets/info_bar.h"
#include "core/widgets/kpi_tile.h"
#include "core/widgets/line_icon.h"
#include "core/widgets/status_pill.h"
#include "features/alerts/data/alert_providers.h"
#include "features/alerts/domain/alert_texts.h"
#include "features/alerts/domain/sibling_reviews_notice.h"
#include "features/students/data/student_providers.h"

#include <QHBoxLayout>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <exception>

namespace nivora {

namespace {

// Due soon maps to info, overdue to caution and long overdue to danger; the trailing return is
// reached only by a value outside the enum.
PillTone toneOf(AlertSeverity severity) {
    switch (severity) {
        case AlertSeverity::info:
            return PillTone::info;
        case AlertSeverity::warning:
            return PillTone::caution;
        case AlertSeverity::critical:
            return PillTone::danger;
    }
    return PillTone::info;
}

// Builds the grid's six columns; only Status gets a width worked out at run time, and the other
// widths are fixed or flexible.
QList<GridColumn<FeeAlert>> alertColumns() {
    using Column = GridColumn<FeeAlert>;
    // The Status column is never narrower than its widest pill, so that none is cut short.
    int statusWidth = 0;
    // Measures each severity label as a pill in the current theme and keeps the widest, so the
    // column fits whichever label is longest.
    for (const AlertSeverity::Value severity : AlertSeverity::all()) {
        statusWidth = qMax(statusWidth, StatusPill::naturalWidth(AlertSeverity(severity).label(),
                                                                 AppTheme::current()));
    }
    // Adds the cell padding on both sides of the pill; atLeast then raises the fixed 130 only when
    // this sum is larger.
    statusWidth += 2 * DataGridView::cellPadding;
    return {
        Column::flexible(QStringLiteral("Student"), 3,
                         [](const FeeAlert& alert) {
                             QList<CellRun> first{CellRun::text(alert.fullName)};
                             // A student no longer on roll gets a caution pill with their status
                             // label, a gap of 8 after the name, so such alerts stand apart from
                             // current students.
                             if (!alert.status.isOnRoll()) {
                                 first.append(CellRun::gap(8));
                                 first.append(
                                     CellRun::pill(alert.status.label(), PillTone::caution));
                             }
                             // The second line joins class and section, GR number and father's
                             // name, for example "Grade 5 - A · GR 102 · s/o Ahmed".
                             return GridCell::twoLines(
                                 first, QStringLiteral("%1 · GR %2 · s/o %3")
                                            .arg(alert.className, alert.grNo, alert.fatherName));
                         }),
        Column::fixed(QStringLiteral("Guardian phone"), 130,
                      [](const FeeAlert& alert) {
                          // A missing or blank phone shows as a dash instead of an empty cell.
                          return GridCell::text(AlertTexts::phone(alert.guardianPhone));
                      }),
        Column::fixed(
            QStringLiteral("Challans"), 80,
            [](const FeeAlert& alert) { return GridCell::text(QString::number(alert.unpaid)); },
            true),
        Column::fixed(
            QStringLiteral("Age"), 90,
            [](const FeeAlert& alert) { return GridCell::text(AlertTexts::age(alert.days)); },
            true),
        Column::fixed(QStringLiteral("Status"), 130,
                      [](const FeeAlert& alert) {
                          return GridCell(
                              CellRun::pill(alert.severity.label(), toneOf(alert.severity)));
                      })
            .atLeast(statusWidth),
        Column::fixed(
            QStringLiteral("Outstanding"), 120,
            [](const FeeAlert& alert) {
                return GridCell(CellRun::money(alert.outstanding).withWeight(QFont::DemiBold));
            },
            true),
    };
}

}  // namespace

// Every widget is created without a parent; adding it to a layout below gives it one.
AlertsScreen::AlertsScreen(AppScope& scope, QWidget* parent)
    : ProviderPage(QStringLiteral("Alerts"), parent),
      m_scope(scope),
      m_reviewsBox(new QWidget),
      m_reviews(new InfoBar(InfoBarSeverity::warning, QString())),
      m_content(new QStackedLayout),
      m_error(new InfoBar(InfoBarSeverity::error, QStringLiteral("Could not load the alerts"))),
      m_empty(new EmptyState(
          GlyphPainter::icon(GlyphPainter::Glyph::success), QStringLiteral("Nobody is behind"),
          QStringLiteral("Every challan raised so far is paid, or not yet due. Students appear "
                         "here as their due dates pass."))),
      m_list(new QWidget),
      m_grid(new DataGrid<FeeAlert>) {
    // The bar sits in its own box with a 12 bottom margin, so hiding the box also removes the gap
    // beneath it; the box starts hidden until showReviews finds a notice.
    auto* reviewsColumn = new QVBoxLayout(m_reviewsBox);
    reviewsColumn->setContentsMargins(0, 0, 0, 12);
    reviewsColumn->addWidget(m_reviews);
    m_reviews->setLongLayout(true);
    m_reviewsBox->hide();
    column()->addWidget(m_reviewsBox);

    // A stretch below the error bar keeps it at the top of its page instead of centred.
    auto* errorPage = new QWidget;
    auto* errorColumn = new QVBoxLayout(errorPage);
    errorColumn->setContentsMargins(0, 0, 0, 0);
    errorColumn->addWidget(m_error);
    errorColumn->addStretch(1);

    auto* listColumn = new QVBoxLayout(m_list);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(12);
    auto* tileRow = new QHBoxLayout;
    tileRow->setSpacing(8);
    // The order here is the index reload writes to: 0 students behind, 1 outstanding, 2 long
    // overdue, 3 due soon; reordering these means changing reload as well.
    const QList<std::pair<QString, QIcon>> tiles = {
        {QStringLiteral("Students behind"), LineIcon::make(LineIcon::Glyph::students, Qt::black)},
        {QStringLiteral("Outstanding"), GlyphPainter::icon(GlyphPainter::Glyph::wallet)},
        {QStringLiteral("Long overdue"), GlyphPainter::icon(GlyphPainter::Glyph::error)},
        {QStringLiteral("Due soon"), GlyphPainter::icon(GlyphPainter::Glyph::info)},
    };
    for (const auto& [label, icon] : tiles) {
        auto* tile = new KpiTile(label, QString());
        tile->setIcon(icon);
        tileRow->addWidget(tile, 1);
        m_tiles.append(tile);
    }
    listColumn->addLayout(tileRow);
    m_grid->setColumns(alertColumns());
    m_grid->setRowHeight(rowHeight);
    // The tap only changes the shared selection; opening the Students page is left to whoever
    // follows that provider.
    m_grid->setOnTap([this](const FeeAlert& alert) {
        m_scope.students().selectedStudentIdProvider.set(alert.studentId);
    });
    listColumn->addWidget(m_grid, 1);

    // The error page must be added first, because reload's catch selects it by index 0 rather than
    // by widget.
    m_content->addWidget(errorPage);
    m_content->addWidget(m_empty);
    m_content->addWidget(m_list);
    // Until the first reload the empty state shows, not an empty list.
    m_content->setCurrentWidget(m_empty);
    column()->addLayout(m_content, 1);

    follow(scope.alerts().alertSummaryProvider);
    follow(scope.alerts().siblingReviewNamesProvider);
    follow(scope.core().appSettingsProvider);
}

// Which of the three stacked pages is current: the error page, the empty state or the list.
QWidget* AlertsScreen::shownContent() const {
    return m_content->currentWidget();
}

// The notice stays empty in three cases: the names provider throws, it holds nothing, or
// SiblingReviewsNotice::of finds no names at all.
void AlertsScreen::showReviews() {
    std::optional<SiblingReviewsNotice> notice;
    try {
        const std::optional<SiblingReviewNames>& names =
            m_scope.alerts().siblingReviewNamesProvider.read();
        if (names) {
            notice = SiblingReviewsNotice::of(*names);
        }
    } catch (const std::exception&) {
        // Reviews that cannot be read show no bar; the Families page reports the failure.
    }
    if (notice) {
        m_reviews->show(InfoBarSeverity::warning, notice->title, notice->text);
    }
    // Visibility follows the notice, so text left from an earlier notice is hidden rather than
    // shown stale.
    m_reviewsBox->setVisible(notice.has_value());
}

void AlertsScreen::reload() {
    // Reviews are refreshed before the summary and outside its try, so a summary error still
    // leaves the warning up to date.
    showReviews();
    try {
        const AlertSummary summary = m_scope.alerts().alertSummaryProvider.read();
        const AppSettings& settings = m_scope.core().appSettingsProvider.read();
        // The grid is cleared as well, so no stale rows remain behind the empty state; the tiles
        // keep their old values while hidden.
        if (summary.isEmpty()) {
            m_grid->setRows({});
            m_content->setCurrentWidget(m_empty);
            return;
        }
        // Students behind counts only overdue and long overdue alerts, and the outstanding figure
        // leaves out due-soon amounts, so both tiles ignore what is not yet late.
        m_tiles.at(0)->setValue(QString::number(summary.defaulters()));
        m_tiles.at(1)->setValue(summary.outstanding.format());
        m_tiles.at(2)->setValue(QString::number(summary.countOf(AlertSeverity::critical)));
        // The caption follows the saved threshold, for example a critical setting of 30 reads
        // "past 30 days".
        m_tiles.at(2)->setCaption(QStringLiteral("past %1 days").arg(settings.alertCriticalDays()));
        m_tiles.at(3)->setValue(QString::number(summary.countOf(AlertSeverity::info)));
        // The literal 3 matches AlertRepository::dueSoonDays but is written out here, so changing
        // one does not change the other.
        m_tiles.at(3)->setCaption(QStringLiteral("within 3 days"));
        m_grid->setRows(summary.alerts);
        m_content->setCurrentWidget(m_list);
    } catch (const std::exception& error) {
        // The exception's sentence replaces the bar's text, then the error page at index 0 is
        // shown.
        m_error->setText(sentenceOf(error));
        m_content->setCurrentIndex(0);
    }
}

}  // namespace nivora
