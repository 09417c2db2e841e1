/*
 * Tests LedgerStatement, which turns a StudentLedger of billed months and advance credits into
 * display text. That text covers the summary tiles, an "as at" line, the flat list of entry rows,
 * month headings, a status label for a given day, joined entry details and the instalment-plan
 * action label. may builds one May 2025 challan due on the 10th, and ledgerOf fixes today at 15
 * May 2025 10:00 so day-dependent text stays stable.
 */
#include "features/students/domain/ledger_statement.h"

#include <gtest/gtest.h>

namespace nivora {
namespace {

Money rupees(qint64 amount) {
    return Money::fromRupees(amount);
}

// A month billed for May 2025, due on the 10th.
LedgerMonth may(Money net, Money paid, Money concession = Money()) {
    LedgerMonth month;
    month.challan.challanNo = QStringLiteral("QV-2505-0001");
    month.challan.periodYear = 2025;
    month.challan.periodMonth = 5;
    month.challan.dueDate = QDate(2025, 5, 10);
    month.challan.netPayable = net;
    month.challan.paid = paid;
    month.challan.concessionTotal = concession;
    return month;
}

// Both lists are moved in, and today is pinned so that asAt and overdue counts do not depend on
// the real clock.
StudentLedger ledgerOf(QList<LedgerMonth> months, QList<AdvanceCredit> advances = {}) {
    StudentLedger ledger;
    ledger.months = std::move(months);
    ledger.advances = std::move(advances);
    ledger.today = QDateTime(QDate(2025, 5, 15), QTime(10, 0));
    return ledger;
}

TEST(LedgerStatementTest, TheFiguresSayHowManyMonthsWhatWasAllowedAndWhatIsHeld) {
    // One month billed 3,500 with 1,000 paid gives an outstanding of 3,500 − 1,000 = 2,500. With
    // no concession the billed caption counts months, and with no advances there is no fourth
    // tile.
    EXPECT_EQ(LedgerStatement::tiles(ledgerOf({may(rupees(3500), rupees(1000))})),
              (QList<LedgerTile>{{"Billed", "Rs. 3,500/-", "over 1 month"},
                                 {"Received", "Rs. 1,000/-", "against these challans"},
                                 {"Outstanding", "Rs. 2,500/-", "still to collect"}}));

    LedgerMonth late = may(rupees(2000), rupees(2000), rupees(500));
    LedgerEntry payment{.kind = LedgerEntryKind::payment, .credit = rupees(800), .paidLate = true};
    late.entries = {payment};
    AdvanceCredit advance{.id = 1, .amount = rupees(1200), .applied = rupees(200)};
    // Billed is the sum of net payables, 2,000 + 1,000 = 3,000. Outstanding is the unpaid 1,000 of
    // the second month. The billed caption switches to the 500 concession, the received caption
    // reports the 800 payment flagged paidLate, and the advance tile holds 1,200 − 200 applied =
    // 1,000.
    const StudentLedger ledger = ledgerOf({late, may(rupees(1000), Money())}, {advance});
    EXPECT_EQ(
        LedgerStatement::tiles(ledger),
        (QList<LedgerTile>{{"Billed", "Rs. 3,000/-", "Rs. 500/- concession allowed"},
                           {"Received", "Rs. 2,000/-", "Rs. 800/- of it late"},
                           {"Outstanding", "Rs. 1,000/-", "still to collect"},
                           {"Advance held", "Rs. 1,000/-", "settles months as they are billed"}}));
    // Two months without any concession give the plural caption.
    EXPECT_EQ(LedgerStatement::tiles(ledgerOf({may(rupees(1), Money()), may(rupees(1), Money())}))
                  .constFirst()
                  .caption,
              QStringLiteral("over 2 months"));
    // The date comes from the ledger's today, written day/month/year.
    EXPECT_EQ(LedgerStatement::asAt(ledger), QStringLiteral("as at 15/05/2025"));
    // Every month's lines, then the advance's own line.
    const QList<LedgerEntry> rows = LedgerStatement::rows(ledger);
    // Only the late month has an entry, so the rows are its payment followed by the advance's own
    // entry.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0), payment);
    EXPECT_EQ(rows.at(1), advance.entry());
}

TEST(LedgerStatementTest, AMonthIsHeadedByItsChallanAndStatusOfTheDay) {
    const LedgerMonth month = may(rupees(3500), rupees(1000));
    // Parts are joined with a spaced centred dot. The shorter variants drop the due date first,
    // then the month.
    EXPECT_EQ(LedgerStatement::monthHeading(month),
              QStringLiteral("May 2025  ·  QV-2505-0001  ·  due 10/05/2025"));
    EXPECT_EQ(LedgerStatement::shorterMonthHeadings(month),
              (QStringList{"May 2025  ·  QV-2505-0001", "QV-2505-0001"}));
    struct Case {
        QDate today;
        Money paid;
        QString expected;
    };
    // For 3,500 due on 10 May: paying 1,000 by 15 May is five days past due, and overdue wins over
    // part paid. On the due day itself a partial payment reads Part paid and no payment reads
    // Unpaid. Full payment reads Paid even long after the due date.
    const Case cases[] = {
        {QDate(2025, 5, 15), rupees(1000), "5d overdue"},
        {QDate(2025, 5, 10), rupees(1000), "Part paid"},
        {QDate(2025, 5, 10), Money(), "Unpaid"},
        {QDate(2025, 7, 1), rupees(3500), "Paid"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LedgerStatement::statusLabel(may(rupees(3500), c.paid), c.today), c.expected);
    }
    // Empty and whitespace-only parts are dropped before joining, so four parts give two.
    EXPECT_EQ(LedgerStatement::details(LedgerEntry{.details = {"Cash", "  ", "", "by Imran"}}),
              QStringLiteral("Cash  ·  by Imran"));
}

TEST(LedgerStatementTest, AMonthOffersItsPlanWhileItHasOneOrStillOwes) {
    // A month with a plan offers it even when fully paid. A month without one offers to agree a
    // plan while anything is owed, even Money(1) short. A settled month with no plan offers
    // nothing.
    LedgerMonth planned = may(rupees(3500), rupees(3500));
    planned.plan = InstallmentPlan{.id = 1};
    EXPECT_EQ(LedgerStatement::planAction(planned), QStringLiteral("Instalment plan"));
    EXPECT_EQ(LedgerStatement::planAction(may(rupees(3500), rupees(3500) - Money(1))),
              QStringLiteral("Agree an instalment plan"));
    EXPECT_EQ(LedgerStatement::planAction(may(rupees(3500), rupees(3500))), std::nullopt);
}

}  // namespace
}  // namespace nivora
