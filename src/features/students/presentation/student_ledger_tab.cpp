/*
 * Shows a student's statement of account as a stack of three pages: a ledger that could not be
 * loaded, a ledger with no challans, and the statement itself with its figure tiles, a heading row
 * with buttons, and a grid grouped by month. The constructor builds all three pages once. reload
 * runs only through a DeferredReload that follows the student's ledger provider. Each reload reads
 * the ledger, picks the page to show, rebuilds the tiles and regroups the grid. The tiles are
 * arranged again on every resize and after every reload, but their layout is only rebuilt when the
 * number of tiles per line changes.
 */
#include "features/students/presentation/student_ledger_tab.h"

#include "app/app_scope.h"
#include "core/fmt.h"
#include "core/theme/app_theme.h"
#include "core/widgets/data_grid.h"
#include "core/widgets/deferred_reload.h"
#include "core/widgets/empty_state.h"
#include "core/widgets/glyph_painter.h"
#include "core/widgets/kpi_tile.h"
#include "core/widgets/themed_label.h"
#include "features/fees/data/fee_providers.h"
#include "features/fees/presentation/challan_tone.h"
#include "features/fees/presentation/charges_dialog.h"
#include "features/fees/presentation/fee_preview_screen.h"
#include "features/fees/presentation/installment_plan_dialog.h"
#include "features/fees/presentation/print_challan_button.h"
#include "features/students/domain/ledger_statement.h"
#include "features/students/presentation/maximized_ledger.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <exception>

namespace nivora {

namespace {

// The tone of an instalment's status.
PillTone planToneOf(const QString& status) {
    // Statuses are matched by their exact text, case included.
    if (status == QLatin1String("Paid")) {
        return PillTone::success;
    }
    if (status == QLatin1String("Part paid")) {
        return PillTone::info;
    }
    if (status == QLatin1String("Overdue")) {
        return PillTone::danger;
    }
    if (status == QLatin1String("Upcoming")) {
        return PillTone::neutral;
    }
    // Any status not named above, including an unknown one, falls to caution.
    return PillTone::caution;
}

// A figure tile's margins and frame on either side of its figure.
constexpr int tileMargins = 2 * 16 + 4;

// An amount of a money column: nothing for zero.
GridCell amountCell(Money amount) {
    // Zero leaves the cell blank rather than printing a zero, so each line shows only the money
    // column it actually moves.
    return amount.isZero() ? GridCell() : GridCell(CellRun::money(amount));
}

// The title is semibold for every kind but a charge. An instalment status pill and an "Arrears"
// pill follow when present, each after a 6-pixel gap. With no details the cell stays one line;
// otherwise the details make its second line.
GridCell particulars(const LedgerEntry& entry) {
    CellRun title = CellRun::text(entry.title);
    if (entry.kind != LedgerEntryKind::charge) {
        title = title.withWeight(QFont::DemiBold);
    }
    QList<CellRun> first{title};
    if (entry.status) {
        first << CellRun::gap(6) << CellRun::pill(*entry.status, planToneOf(*entry.status));
    }
    if (entry.paidLate) {
        first << CellRun::gap(6) << CellRun::pill(QStringLiteral("Arrears"), PillTone::info);
    }
    const QString details = LedgerStatement::details(entry);
    if (details.isEmpty()) {
        return GridCell(first);
    }
    return GridCell::twoLines(first, details);
}

// An amount at a group's right, in semibold, with what it is in its tooltip.
CellRun trailing(Money amount, const QString& toolTip) {
    return CellRun::money(amount).withWeight(QFont::DemiBold).withToolTip(toolTip);
}

}  // namespace

// All three pages are built here and stay in the stack, and reload only switches between them. No
// read happens here directly: reload runs through m_reload, which follows the student's ledger
// provider.
StudentLedgerTab::StudentLedgerTab(AppScope& scope, qint64 studentId, bool maximized,
                                   QWidget* parent)
    : QWidget(parent),
      m_scope(scope),
      m_studentId(studentId),
      m_maximized(maximized),
      m_reload(new DeferredReload(this, [this] { reload(); })) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 16, 0, 0);
    m_states = new QStackedWidget;
    const QIcon icon = GlyphPainter::icon(GlyphPainter::Glyph::document);
    m_missing = new EmptyState(icon, QStringLiteral("No ledger to show"),
                               QStringLiteral("This student could not be loaded."));
    m_noChallans = new EmptyState(
        icon, QStringLiteral("No challans yet"),
        QStringLiteral("Once you generate challans from Fee Challans, this student's "
                       "month-by-month ledger appears here."));
    // The first widget added becomes the stack's current one, so "No ledger to show" stands until
    // a reload picks another page.
    m_states->addWidget(m_missing);
    m_states->addWidget(m_noChallans);
    m_states->addWidget(buildStatement());
    column->addWidget(m_states);
    m_reload->follow(scope.fees().studentLedgerProvider(studentId));
}

// The tile layout starts empty; reload and arrangeTiles fill it. Both buttons read m_studentName
// only when clicked, so they always use the name from the latest successful reload.
QWidget* StudentLedgerTab::buildStatement() {
    m_statement = new QWidget;
    auto* column = new QVBoxLayout(m_statement);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    m_tiles = new QGridLayout;
    m_tiles->setSpacing(8);
    column->addLayout(m_tiles);

    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    heading->addWidget(new ThemedLabel(QStringLiteral("Statement of account"),
                                       TextStyle::bodyStrong, ThemeColor::text));
    m_asAt = new ThemedLabel({}, TextStyle::caption, ThemeColor::textSecondary);
    m_asAt->setObjectName(QStringLiteral("asAt"));
    heading->addWidget(m_asAt);
    heading->addStretch(1);
    if (!m_maximized) {
        auto* maximize = new QPushButton(QStringLiteral("Maximize"));
        maximize->setObjectName(QStringLiteral("maximize"));
        connect(maximize, &QPushButton::clicked, this,
                [this] { openMaximizedLedger(this, m_scope, m_studentId, m_studentName); });
        heading->addWidget(maximize);
    }
    auto* print = new QPushButton(QStringLiteral("Print ledger"));
    print->setObjectName(QStringLiteral("printLedger"));
    connect(print, &QPushButton::clicked, this,
            [this] { openLedgerPreview(this, m_scope, m_studentId, m_studentName); });
    heading->addWidget(print);
    column->addLayout(heading);

    // buildGrid creates m_grid, so it must run before the grid is added to the column.
    buildGrid();
    column->addWidget(m_grid, 1);
    return m_statement;
}

void StudentLedgerTab::buildGrid() {
    using Column = GridColumn<LedgerEntry>;
    // There are five columns, with the Date column the one to give way when space runs short,
    // while Particulars takes the flexible width.
    m_grid = new DataGrid<LedgerEntry>;
    m_grid->setObjectName(QStringLiteral("ledgerGrid"));
    m_grid->setColumns({
        // In the detail beside the roster the particulars keep their room; the date goes first,
        // the month's heading still saying which month the lines are of.
        Column::fixed(QStringLiteral("Date"), 100,
                      [](const LedgerEntry& entry) {
                          return GridCell::text(Fmt::date(entry.date), TextStyle::caption);
                      })
            .givingWay(1),
        Column::flexible(QStringLiteral("Particulars"), 4, &particulars),
        Column::fixed(
            QStringLiteral("Charge"), 100,
            [](const LedgerEntry& entry) { return amountCell(entry.debit); }, true),
        Column::fixed(
            QStringLiteral("Received"), 100,
            [](const LedgerEntry& entry) { return amountCell(entry.credit); }, true),
        Column::fixed(
            QStringLiteral("Balance"), 106,
            [](const LedgerEntry& entry) {
                // Only lines that carry a balance show one, in semibold; the rest leave the cell
                // blank.
                return entry.balance
                           ? GridCell(CellRun::money(*entry.balance).withWeight(QFont::DemiBold))
                           : GridCell();
            },
            true),
    });
    m_grid->setRowHeight(46);
    m_grid->setGroupHeadingHeight(40);
}

void StudentLedgerTab::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The base handling runs first, so width() already holds the new size when the tiles are
    // measured.
    arrangeTiles();
}

// An empty tile list returns early, so a ledger that failed to load or has no challans never
// touches the layout.
void StudentLedgerTab::arrangeTiles() {
    const auto count = static_cast<int>(m_tileWidgets.size());
    if (count == 0) {
        return;
    }
    // A tile needs its figure whole: the figure in the value's style and the tile's margins.
    const QFontMetrics figures(AppTheme::current().font(TextStyle::subtitle));
    int widest = 0;
    for (const KpiTile* tile : m_tileWidgets) {
        widest = qMax(widest, figures.horizontalAdvance(tile->value()) + tileMargins);
    }
    const int spacing = m_tiles->horizontalSpacing();
    // For example, three tiles whose widest figure needs 150 with spacing 8 need 3*150 + 2*8 =
    // 466. At a width of 466 or more they share one line; narrower, (3+1)/2 = 2 go per line,
    // giving rows of 2 and 1.
    const bool oneLine = count * widest + (count - 1) * spacing <= width();
    const int perLine = oneLine ? count : (count + 1) / 2;
    // An unchanged count per line leaves the layout alone. reload resets m_tilesPerLine to 0, so a
    // fresh set of tiles is always placed.
    if (perLine == m_tilesPerLine) {
        return;
    }
    m_tilesPerLine = perLine;
    for (KpiTile* tile : m_tileWidgets) {
        m_tiles->removeWidget(tile);
    }
    for (int index = 0; index < count; ++index) {
        // Tiles fill row by row: with 2 per line, index 2 goes to row 1, column 0.
        m_tiles->addWidget(m_tileWidgets.at(index), index / perLine, index % perLine);
    }
    // Columns past perLine, left over from a wider arrangement, get no stretch, so the used
    // columns share the width equally.
    for (int column = 0; column < m_tiles->columnCount(); ++column) {
        m_tiles->setColumnStretch(column, column < perLine ? 1 : 0);
    }
}

// Any exception from the read leaves ledger empty and shows the missing page. Neither that case
// nor an empty ledger touches the tiles, name or grid, so these keep the last statement behind the
// page now shown.
void StudentLedgerTab::reload() {
    std::optional<StudentLedger> ledger;
    try {
        ledger = m_scope.fees().studentLedgerProvider(m_studentId).read();
    } catch (const std::exception&) {
        // Shown as a ledger that could not be loaded.
    }
    if (!ledger) {
        m_states->setCurrentWidget(m_missing);
        return;
    }
    if (ledger->isEmpty()) {
        m_states->setCurrentWidget(m_noChallans);
        return;
    }
    m_studentName = ledger->student.fullName;

    // The old tiles are deleted and the count reset before the new ones are made.
    qDeleteAll(m_tileWidgets);
    m_tileWidgets.clear();
    m_tilesPerLine = 0;
    for (const LedgerTile& figure : LedgerStatement::tiles(*ledger)) {
        auto* tile = new KpiTile(figure.label, figure.value, m_statement);
        tile->setCaption(figure.caption);
        // Equal widths from the layout's stretch alone, whatever each caption asks.
        tile->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        m_tileWidgets.append(tile);
    }
    arrangeTiles();
    m_asAt->setText(LedgerStatement::asAt(*ledger));

    // Status labels and tones are judged against the ledger's own today, not a clock read here.
    const QDate today = ledger->today.date();
    const QIcon printer = GlyphPainter::icon(GlyphPainter::Glyph::printer);
    const QIcon charges = GlyphPainter::icon(GlyphPainter::Glyph::pencil);
    const QIcon plan = GlyphPainter::icon(GlyphPainter::Glyph::calendar);
    QList<GridGroup<LedgerEntry>> groups;
    for (const LedgerMonth& month : ledger->months) {
        const Challan& challan = month.challan;
        // The dialogs refresh the fee providers themselves, which redraws the ledger.
        QList<CellRun> actions{
            CellRun::pill(LedgerStatement::statusLabel(month, today),
                          challanTone(challan.statusOn(today))),
            CellRun::gap(8),
            trailing(month.closingBalance, QStringLiteral("Balance")),
            CellRun::gap(8),
            CellRun::iconButton(charges, QStringLiteral("Charges on this challan"),
                                [this, challan] { showChallanCharges(this, m_scope, challan); }),
        };
        // The instalment plan button is added only for months where planAction gives a tooltip.
        if (const std::optional<QString> planTip = LedgerStatement::planAction(month)) {
            actions.append(CellRun::iconButton(plan, *planTip, [this, challan] {
                showInstallmentPlanDialog(this, m_scope, challan);
            }));
        }
        // The print button always comes last, after the optional plan button.
        actions.append(
            PrintChallanButton::inCell(this, m_scope, printer, challan.id, challan.challanNo));
        groups.append({LedgerStatement::monthHeading(month), month.entries, GridCell(actions),
                       LedgerStatement::shorterMonthHeadings(month)});
    }
    // The advances group is added only when there are advances; its trailing amount is what is
    // still held.
    if (!ledger->advances.isEmpty()) {
        QList<LedgerEntry> advances;
        for (const AdvanceCredit& advance : ledger->advances) {
            advances.append(advance.entry());
        }
        groups.append({LedgerStatement::advanceHeading(), advances,
                       GridCell(trailing(ledger->advanceHeld(), QStringLiteral("Still held")))});
    }
    m_grid->setRows(LedgerStatement::rows(*ledger));
    m_grid->setGroups(groups);
    // The statement is switched to last, once the tiles, the as-at text and the grid all hold this
    // ledger.
    m_states->setCurrentWidget(m_statement);
}

}  // namespace nivora
