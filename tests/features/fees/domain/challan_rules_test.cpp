/*
 * Tests the single-challan rules as functions of a due date, amounts and today: overdueDays,
 * challanStatus and agingBucket. It also covers Challan's derived balance, period, status and
 * lateness, the stored texts of PaymentMethod and ChargeEdit, and receipt totals. The due date of
 * 10 Mar 2025 is shared by every test.
 */
#include "features/fees/domain/aging_bucket.h"
#include "features/fees/domain/challan.h"
#include "features/fees/domain/challan_status.h"
#include "features/fees/domain/charge_edit.h"
#include "features/fees/domain/payment_method.h"
#include "features/fees/domain/receipt.h"

#include <gtest/gtest.h>

#include <QTime>

namespace nivora {
namespace {

Money rs(qint64 rupees) {
    return Money::fromRupees(rupees);
}

const QDate due(2025, 3, 10);

TEST(ChallanRulesTest, OverdueDaysCountCalendarDaysAndNeverGoBelowZero) {
    struct Case {
        QDate today;
        int days;
    };
    // Days count from the due date: 11 March is 1, 9 April is 30 (21 days left in March plus 9),
    // and the same date a year later is 365.
    const Case cases[] = {
        {QDate(2025, 3, 1), 0},  {QDate(2025, 3, 10), 0},   {QDate(2025, 3, 11), 1},
        {QDate(2025, 4, 9), 30}, {QDate(2026, 3, 10), 365},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(overdueDays(due, c.today), c.days) << ::testing::PrintToString(c.today);
    }
    // The time of day never counts: late on the due date is still 0 days, a minute past
    // midnight the next day is 1.
    EXPECT_EQ(overdueDays(QDateTime(due, QTime(12, 0)), QDateTime(due, QTime(23, 59))), 0);
    EXPECT_EQ(overdueDays(QDateTime(due, QTime(23, 0)), QDateTime(due.addDays(1), QTime(0, 1))), 1);
    // A month is its number of days.
    EXPECT_EQ(overdueDays(QDateTime(QDate(2025, 3, 1), QTime(0, 0)),
                          QDateTime(QDate(2025, 4, 1), QTime(0, 0))),
              31);
}

TEST(ChallanRulesTest, StatusFollowsWhatIsLeftAndTheDueDate) {
    struct Case {
        Money net;
        Money paid;
        QDate today;
        ChallanStatus status;
    };
    // A challan is paid once payments cover the net, whether by overpaying or by owing nothing.
    // Otherwise a day past due is overdue whatever was paid, and on the due date any payment makes
    // it partial, even one paisa short.
    const Case cases[] = {
        {rs(1000), rs(1000), QDate(2025, 6, 1), ChallanStatus::paid},
        {rs(1000), rs(1200), QDate(2025, 6, 1), ChallanStatus::paid},
        {Money(), Money(), QDate(2025, 6, 1), ChallanStatus::paid},
        {rs(1000), Money(), due, ChallanStatus::unpaid},
        {rs(1000), rs(400), due, ChallanStatus::partial},
        {rs(1000), Money(), due.addDays(1), ChallanStatus::overdue},
        {rs(1000), rs(400), due.addDays(1), ChallanStatus::overdue},
        {rs(1000), rs(1000) - Money(1), due, ChallanStatus::partial},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(challanStatus(due, c.net, c.paid, c.today), c.status)
            << c.net.paisa() << " " << c.paid.paisa() << " " << ::testing::PrintToString(c.today);
    }
    // The labels come in the order ChallanStatus::all() lists the statuses.
    const QStringList labels = {QStringLiteral("Paid"), QStringLiteral("Part paid"),
                                QStringLiteral("Unpaid"), QStringLiteral("Overdue")};
    QStringList shown;
    for (const auto status : ChallanStatus::all()) {
        shown << ChallanStatus(status).label();
    }
    EXPECT_EQ(shown, labels);
}

TEST(ChallanRulesTest, AgingBucketsBandTheOverdueDaysOfWhatIsOwed) {
    struct Case {
        Money balance;
        int daysLate;
        AgingBucket bucket;
    };
    // The bands are 0 days current, then 1–30, 31–60, 61–90 and over 90. A zero or negative
    // balance stays current however late it is.
    const Case cases[] = {
        {rs(500), 0, AgingBucket::current},   {rs(500), 1, AgingBucket::upTo30},
        {rs(500), 30, AgingBucket::upTo30},   {rs(500), 31, AgingBucket::upTo60},
        {rs(500), 60, AgingBucket::upTo60},   {rs(500), 61, AgingBucket::upTo90},
        {rs(500), 90, AgingBucket::upTo90},   {rs(500), 91, AgingBucket::over90},
        {Money(), 400, AgingBucket::current}, {rs(-50), 400, AgingBucket::current},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(agingBucket(c.balance, due, due.addDays(c.daysLate)), c.bucket) << c.daysLate;
    }
    EXPECT_EQ(AgingBucket(AgingBucket::over90).label(), QStringLiteral("Over 90 days"));
    EXPECT_EQ(AgingBucket(AgingBucket::current).label(), QStringLiteral("Not yet due"));
}

TEST(ChallanRulesTest, ChallanDerivesBalancePeriodStatusAndLateness) {
    Challan challan;
    challan.periodYear = 2025;
    challan.periodMonth = 3;
    challan.dueDate = due;
    challan.netPayable = rs(2500);
    challan.paid = rs(3000);
    // balance is net minus paid, 2,500 − 3,000 = −500; an overpaid challan reads as paid.
    EXPECT_EQ(challan.balance(), rs(-500));
    EXPECT_EQ(challan.period(), QDate(2025, 3, 1));
    EXPECT_EQ(challan.statusOn(QDate(2025, 5, 1)), ChallanStatus::paid);
    challan.paid = rs(1000);
    EXPECT_EQ(challan.statusOn(QDate(2025, 5, 1)), ChallanStatus::overdue);
    // Due 10 March and checked on 20 March gives 10 days.
    EXPECT_EQ(challan.daysOverdue(QDate(2025, 3, 20)), 10);
}

TEST(ChallanRulesTest, StoredTextsReadBackAndUnknownOnesGetTheirDefault) {
    for (const auto method : PaymentMethod::all()) {
        EXPECT_EQ(PaymentMethod::fromDb(PaymentMethod(method).dbValue()), method);
    }
    EXPECT_EQ(PaymentMethod(PaymentMethod::bankTransfer).dbValue(),
              QStringLiteral("bank_transfer"));
    EXPECT_EQ(PaymentMethod(PaymentMethod::jazzcash).label(), QStringLiteral("JazzCash"));
    // Anything but an exact stored text reads as cash, including another case, a prefix, an empty
    // string or a leading space.
    for (const QString& text :
         {QStringLiteral("Cheque"), QStringLiteral("chequ"), QString(), QStringLiteral(" cash")}) {
        EXPECT_EQ(PaymentMethod::fromDb(text), PaymentMethod::cash)
            << ::testing::PrintToString(text);
    }
    EXPECT_EQ(ChargeEdit::fromDb(QStringLiteral("removed")), ChargeEdit::removed);
    // An unknown edit text reads as changed.
    EXPECT_EQ(ChargeEdit::fromDb(QStringLiteral("deleted")), ChargeEdit::changed);
}

TEST(ChallanRulesTest, ReceiptTotalIsItsLinesAndItsAdvance) {
    Receipt receipt;
    receipt.advance = rs(3000);
    // The advance alone gives 3,000; adding lines of 1,200 and 50 paisa gives 4,200 rupees and 50
    // paisa.
    EXPECT_EQ(receipt.total(), rs(3000));
    receipt.lines = {ReceiptLine{.amount = rs(1200)}, ReceiptLine{.amount = Money(50)}};
    EXPECT_EQ(receipt.total(), rs(4200) + Money(50));
}

}  // namespace
}  // namespace nivora
