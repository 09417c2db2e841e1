// The fee list's columns, its row actions and the totals of a month group.

#include "features/fees/presentation/fees_page.h"

#include "core/fmt.h"
#include "core/widgets/glyph_painter.h"
#include "features/fees/presentation/challan_tone.h"
#include "features/fees/presentation/charges_dialog.h"
#include "features/fees/presentation/fee_preview_screen.h"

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
                      }),
        Column::fixed(
            QStringLiteral("Payable"), 110,
            [](const ChallanRow& row) { return GridCell(CellRun::money(row.challan.netPayable)); },
            true),
        Column::fixed(
            QStringLiteral("Paid"), 100,
            [](const ChallanRow& row) { return GridCell(CellRun::money(row.challan.paid)); }, true),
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
                      }),
        Column::fixed(
            QStringLiteral("Due"), 90,
            [](const ChallanRow& row) { return GridCell::text(Fmt::date(row.challan.dueDate)); }),
        Column::fixed(QStringLiteral("Status"), 130,
                      [this](const ChallanRow& row) {
                          const QDate& today = m_model.today();
                          return GridCell(
                              CellRun::pill(FeesPageModel::statusText(row.challan, today),
                                            challanTone(row.challan.statusOn(today))));
                      }),
        Column::fixed(QString(), 300,
                      [this](const ChallanRow& row) { return GridCell(rowActions(row)); }),
    };
}

QList<CellRun> FeesPage::rowActions(const ChallanRow& row) {
    QList<CellRun> actions;
    // Its charges are where a challan is changed or cancelled; the dialog refreshes the fee
    // providers itself, which redraws the list.
    actions.append(CellRun::iconButton(
        m_chargesIcon, QStringLiteral("Charges on this challan"),
        [this, challan = row.challan] { showChallanCharges(this, m_scope, challan); }));
    const qint64 challanId = row.challan.id;
    const QString challanNo = row.challan.challanNo;
    actions.append(CellRun::iconButton(
        m_printIcon, QStringLiteral("Print challan"),
        [this, challanId, challanNo] { openChallanPreview(this, m_scope, challanId, challanNo); }));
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
