// The fee list's columns, its row actions and the totals of a month group.

#include "features/fees/presentation/fees_page.h"

#include "core/fmt.h"
#include "core/widgets/cell_painter.h"
#include "core/widgets/glyph_painter.h"
#include "core/widgets/status_pill.h"
#include "features/fees/presentation/challan_tone.h"
#include "features/fees/presentation/charges_dialog.h"
#include "features/fees/presentation/print_challan_button.h"

#include <QtMath>

namespace nivora {

namespace {

CellRun caption(const QString& text, ThemeColor color = ThemeColor::textSecondary) {
    return CellRun::text(text, TextStyle::caption, color);
}

// Red when negative, like every amount of the list.
CellRun captionMoney(Money amount, ThemeColor color) {
    const CellRun run = CellRun::money(amount, true, false, TextStyle::caption);
    return amount.isNegative() ? run : run.withColor(color);
}

}  // namespace

QList<GridColumn<ChallanRow>> FeesPage::columns() {
    using Column = GridColumn<ChallanRow>;
    // At the window's first size the clerk still sees what a payment needs, the row's
    // actions, due date and status, without scrolling sideways: the actions and the status
    // give up the room they keep to spare, then the columns least needed at the counter go, the
    // last payment first, then the month (the challan number and the month headings carry it), then
    // what was paid (the payable less the balance). Challan numbers and amounts stay whole.
    const AppTheme& theme = AppTheme::current();
    ChallanRow owing;
    owing.challan.netPayable = Money::fromRupees(1);
    const int actionsWidth =
        qCeil(CellPainter::naturalWidth(rowActions(owing), theme)) + 2 * DataGridView::cellPadding;
    // The widest pill met in practice: a challan up to 999 days overdue.
    const int statusWidth = StatusPill::naturalWidth(QStringLiteral("999d overdue"), theme) +
                            2 * DataGridView::cellPadding;
    return {
        Column::fixed(QStringLiteral("Challan"), 120,
                      [](const ChallanRow& row) {
                          return GridCell(CellRun::text(row.challan.challanNo))
                              .withToolTip(FeesPageModel::challanToolTip(row.challan));
                      }),
        Column::flexible(QStringLiteral("Student"), 3,
                         [](const ChallanRow& row) {
                             return GridCell::twoLines({CellRun::text(row.fullName)},
                                                       FeesPageModel::studentLine(row));
                         }),
        Column::fixed(QStringLiteral("Month"), 80,
                      [](const ChallanRow& row) {
                          return GridCell::text(FeesPageModel::monthText(row.challan));
                      })
            .givingWay(2),
        Column::fixed(
            QStringLiteral("Payable"), 110,
            [](const ChallanRow& row) { return GridCell(CellRun::money(row.challan.netPayable)); },
            true),
        Column::fixed(
            QStringLiteral("Paid"), 100,
            [](const ChallanRow& row) { return GridCell(CellRun::money(row.challan.paid)); }, true)
            .givingWay(3),
        Column::fixed(
            QStringLiteral("Balance"), 110,
            [](const ChallanRow& row) {
                return GridCell(CellRun::money(row.challan.balance()).withWeight(QFont::DemiBold));
            },
            true),
        Column::fixed(QStringLiteral("Last payment"), 210,
                      [](const ChallanRow& row) {
                          if (!row.lastPaidOn) {
                              return GridCell::text(QStringLiteral("—"));
                          }
                          return GridCell::twoLines(
                              {CellRun::text(Fmt::date(*row.lastPaidOn))},
                              {caption(QStringLiteral("entered "), ThemeColor::textTertiary),
                               CellRun::enteredOn(row.lastEnteredAt, row.lastPaidOn)});
                      })
            .givingWay(1),
        Column::fixed(
            QStringLiteral("Due"), 90,
            [](const ChallanRow& row) { return GridCell::text(Fmt::date(row.challan.dueDate)); }),
        Column::fixed(QStringLiteral("Status"), 130,
                      [this](const ChallanRow& row) {
                          const QDate& today = m_model.today();
                          return GridCell(
                              CellRun::pill(FeesPageModel::statusText(row.challan, today),
                                            challanTone(row.challan.statusOn(today))));
                      })
            .atLeast(statusWidth),
        Column::fixed(QString(), 300,
                      [this](const ChallanRow& row) { return GridCell(rowActions(row)); })
            .atLeast(actionsWidth),
    };
}

QList<CellRun> FeesPage::rowActions(const ChallanRow& row) {
    QList<CellRun> actions;
    // Its charges are where a challan is changed or cancelled; the dialog refreshes the fee
    // providers itself, which redraws the list.
    actions.append(CellRun::iconButton(
        m_chargesIcon, QStringLiteral("Charges on this challan"),
        [this, challan = row.challan] { showChallanCharges(this, m_scope, challan); }));
    actions.append(PrintChallanButton::inCell(this, m_scope, m_printIcon, row.challan.id,
                                              row.challan.challanNo));
    actions.append(CellRun::gap(8));
    if (FeesPageModel::owes(row.challan)) {
        actions.append(
            CellRun::button(QStringLiteral("Take payment"), [this, row] { takePayment(row); }));
    }
    return actions;
}

GridCell FeesPage::monthTotals(const FeesPageModel::MonthGroup& group) const {
    const FeesPageModel::Totals totals = group.totals();
    return GridCell(
        {caption(FeesPageModel::countText(group.rows.size()) + QStringLiteral("  ·  billed ")),
         captionMoney(totals.billed, ThemeColor::textSecondary),
         caption(QStringLiteral("  ·  outstanding ")),
         captionMoney(totals.outstanding, ThemeColor::text).withWeight(QFont::DemiBold)});
}

}  // namespace nivora
