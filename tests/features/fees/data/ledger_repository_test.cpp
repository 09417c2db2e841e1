/*
 * Checks that LedgerRepository::forStudent turns a student's challans, payments, charge edits,
 * instalment plans and advance credits into a month-by-month ledger with running balances and
 * totals. The fixture seeds a school, bills and pays through its helpers, and edits charges with
 * raw SQL that changes the line, moves the challan totals and writes one edit-log row; each test
 * then reads the ledger back. Entries are compared as one-line strings from spelled(), so a single
 * expectation shows kind, date, title, details, amounts, balance and status together. The last
 * test counts SQLite statements through a trace hook to show the query count stays fixed as
 * history grows.
 */
#include "features/fees/data/ledger_repository.h"

#include "core/database/database.h"
#include "core/database/statement.h"
#include "core/fmt.h"
#include "features/fees/data/challan_repository.h"
#include "features/fees/data/installment_plan_repository.h"
#include "support/fixture_school.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QTime>

#include <sqlite3.h>

#include <memory>

namespace nivora {
namespace {

using testing::rupees;

// One entry on one line: kind, date (with the time when it is not midnight), title,
// [details], +debit, -credit, =balance, "late" and (status), each only when set.
QString spelled(const LedgerEntry& entry) {
    // Indexed by the integer value of the entry's kind, so the order of these short names has to
    // follow the order of LedgerEntryKind's values; the names only keep the expected strings
    // compact.
    static const QStringList kinds{"bf", "charge", "edit", "pay", "inst", "adv"};
    QStringList parts{kinds.at(static_cast<int>(entry.kind)), Fmt::date(entry.date)};
    // Charges, payments and instalments here fall at midnight and show the date alone, while edits
    // carry their logged time, as in "edit 02/04/2025 9:00 AM"; the date and time replace the
    // plain date already pushed rather than following it.
    if (entry.date.time() != QTime(0, 0)) {
        parts.last() = Fmt::dateTime(entry.date);
    }
    parts << entry.title;
    if (!entry.details.isEmpty()) {
        parts << QLatin1Char('[') + entry.details.join(QStringLiteral("; ")) + QLatin1Char(']');
    }
    // Zero amounts are left out, so an edit, which moves no money, shows neither a + nor a - part,
    // and an advance shows only its credit.
    if (!entry.debit.isZero()) {
        parts << QLatin1Char('+') + entry.debit.formatNumber();
    }
    if (!entry.credit.isZero()) {
        parts << QLatin1Char('-') + entry.credit.formatNumber();
    }
    // Only entries that take part in the running total carry a balance; edits, instalments and
    // advance entries have none, so no = part is printed for them.
    if (entry.balance) {
        parts << QLatin1Char('=') + entry.balance->formatNumber();
    }
    if (entry.paidLate) {
        parts << QStringLiteral("late");
    }
    if (entry.status) {
        parts << QLatin1Char('(') + *entry.status + QLatin1Char(')');
    }
    return parts.join(QLatin1Char(' '));
}

// Keeps the ledger's order, so comparing these lists also checks where each entry was placed.
QStringList spelled(const QList<LedgerEntry>& entries) {
    QStringList lines;
    for (const LedgerEntry& entry : entries) {
        lines << spelled(entry);
    }
    return lines;
}

// The running balances of a month's entries that carry one.
QStringList balances(const LedgerMonth& month) {
    // Skips entries without a balance, so the result can be shorter than the month's entries: a
    // month of two charges and one edit gives two items.
    QStringList found;
    for (const LedgerEntry& entry : month.entries) {
        if (entry.balance) {
            found << entry.balance->formatNumber();
        }
    }
    return found;
}

// The fixture school seen on 15 May 2025, with the ledger built over its own repositories.
// Charges are edited with plain SQL as the charges dialog leaves them: the line, the
// challan's totals and one row of the edit log.
class LedgerRepositoryTest : public ::testing::Test {
protected:
    // Members are initialized in declaration order: school first, then the two shared
    // repositories, then ledgers, which is handed the same challans and plans objects the tests
    // use to create plans, all over one database and clock.
    LedgerRepositoryTest()
        : challans(std::make_shared<ChallanRepository>(school.database(), school.clock())),
          plans(std::make_shared<InstallmentPlanRepository>(school.database(), school.clock())),
          ledgers(school.database(), challans, plans, school.clock()) {}

    // Defaults to 15 May 2025 at 10:00. When forStudent finds no student the test is marked failed
    // but keeps running on an empty ledger, so later expectations report their own differences
    // instead of dereferencing an empty optional.
    StudentLedger ledgerOf(qint64 studentId,
                           const QDateTime& today = QDateTime(QDate(2025, 5, 15), QTime(10, 0))) {
        const std::optional<StudentLedger> ledger = ledgers.forStudent(studentId, today);
        if (!ledger) {
            ADD_FAILURE() << "no ledger";
            return {};
        }
        return *ledger;
    }

    Challan challanOf(qint64 studentId, int year, int month) {
        return school.challanOf(studentId, year, month);
    }

    // The id of the line with this description on the given challan; the edit helpers use it to
    // touch exactly that row.
    qint64 lineOf(qint64 challanId, const QString& description) {
        return school.database().scalar(
            QStringLiteral(
                "SELECT id FROM challan_items WHERE challan_id = ? AND description = ?;"),
            challanId, description);
    }

    // Leaves what a saved charge edit leaves: one challan_item_edits row with both amounts in
    // paisa and the time stamped, then the challan's totals moved by the difference. For a change
    // from Rs. 500 to Rs. 400, gross_total and net_payable both fall by Rs. 100.
    void logEdit(qint64 challanId, const QString& description, const QString& action,
                 Money oldAmount, Money newAmount, const QDateTime& at,
                 const std::optional<QString>& reason = std::nullopt,
                 const std::optional<QString>& by = std::nullopt) {
        school.database().execute(
            QStringLiteral("INSERT INTO challan_item_edits (challan_id, description, action,"
                           " old_amount, new_amount, reason, changed_by, changed_at)"
                           " VALUES (?, ?, ?, ?, ?, ?, ?, ?);"),
            challanId, description, action, oldAmount.paisa(), newAmount.paisa(), reason, by,
            Fmt::stamp(at));
        moveTotals(challanId, newAmount - oldAmount);
    }

    // Adds the same amount to both totals; a negative amount lowers them. The line itself is
    // changed by the caller.
    void moveTotals(qint64 challanId, Money by) {
        school.database().execute(
            QStringLiteral("UPDATE challans SET gross_total = gross_total + ?,"
                           " net_payable = net_payable + ? WHERE id = ?;"),
            by.paisa(), by.paisa(), challanId);
    }

    // The old amount is read before the update; read afterwards it would equal the new one, the
    // log would show no change and the totals would not move.
    void changeCharge(qint64 challanId, const QString& description, Money newAmount,
                      const QDateTime& at, const std::optional<QString>& reason = std::nullopt,
                      const std::optional<QString>& by = std::nullopt) {
        const qint64 line = lineOf(challanId, description);
        const Money old(school.database().scalar(
            QStringLiteral("SELECT amount FROM challan_items WHERE id = ?;"), line));
        school.database().execute(
            QStringLiteral("UPDATE challan_items SET amount = ? WHERE id = ?;"), newAmount.paisa(),
            line);
        logEdit(challanId, description, QStringLiteral("changed"), old, newAmount, at, reason, by);
    }

    // An added line is logged as going from nothing to its amount, so the totals rise by the whole
    // amount.
    void addCharge(qint64 challanId, const QString& description, Money amount,
                   const QDateTime& at) {
        school.database().execute(QStringLiteral("INSERT INTO challan_items (challan_id,"
                                                 " description, amount) VALUES (?, ?, ?);"),
                                  challanId, description, amount.paisa());
        logEdit(challanId, description, QStringLiteral("added"), Money(), amount, at);
    }

    // The amount must be read before the row is deleted; the log then records it going to nothing
    // and the totals fall by it.
    void removeCharge(qint64 challanId, const QString& description, const QDateTime& at,
                      const std::optional<QString>& reason = std::nullopt,
                      const std::optional<QString>& by = std::nullopt) {
        const qint64 line = lineOf(challanId, description);
        const Money old(school.database().scalar(
            QStringLiteral("SELECT amount FROM challan_items WHERE id = ?;"), line));
        school.database().execute(QStringLiteral("DELETE FROM challan_items WHERE id = ?;"), line);
        logEdit(challanId, description, QStringLiteral("removed"), old, Money(), at, reason, by);
    }

    testing::FixtureSchool school;
    std::shared_ptr<ChallanRepository> challans;
    std::shared_ptr<InstallmentPlanRepository> plans;
    LedgerRepository ledgers;
};

// An id with no student gives no ledger at all, while a real student who was never billed gets a
// ledger holding only his details: no months, no advances, and zero in every total.
TEST_F(LedgerRepositoryTest, AStudentWithNoHistoryHasAnEmptyLedgerAndAMissingOneNone) {
    EXPECT_FALSE(ledgers.forStudent(9999).has_value());

    const StudentLedger ledger = ledgerOf(school.bilal);
    EXPECT_EQ(ledger.student, (LedgerStudent{.id = school.bilal,
                                             .fullName = QStringLiteral("Bilal Ahmed"),
                                             .fatherName = QStringLiteral("Father of Bilal Ahmed"),
                                             .grNo = QStringLiteral("103"),
                                             .className = QStringLiteral("Two - A"),
                                             .rollNo = QStringLiteral("A3")}));
    EXPECT_TRUE(ledger.isEmpty());
    EXPECT_TRUE(ledger.advances.isEmpty());
    for (const Money sum : {ledger.billed(), ledger.paid(), ledger.concession(),
                            ledger.outstanding(), ledger.advanceHeld(), ledger.arrearsCleared()}) {
        EXPECT_EQ(sum, Money());
    }
    // A student without a roll number has it as an empty optional, not as an empty string.
    EXPECT_FALSE(ledgerOf(school.hina).student.rollNo.has_value());
    // Without a day of its own the ledger is built for the clock's moment.
    EXPECT_EQ(ledgers.forStudent(school.bilal)->today, school.clock().now());
}

TEST_F(LedgerRepositoryTest, WhatIsLeftUnpaidIsBroughtForwardAndAnOverpaymentIsNot) {
    // Ali: April Rs. 7,800 (tuition 2,000, computer 500, admission 5,000, sports 300), May
    // Rs. 3,500 (tuition, computer, exam 1,000).
    school.bill(2025, 4, AppSettings(), {school.ali});
    school.bill(2025, 5, AppSettings(), {school.ali});
    const qint64 april = challanOf(school.ali, 2025, 4).id;
    school.pay(april, rupees(5800), QDate(2025, 4, 8));

    StudentLedger ledger = ledgerOf(school.ali);
    // April's running balance climbs through its four charges, 2,000, 2,500, 7,500 and 7,800, and
    // the Rs. 5,800 payment brings it to 2,000, which is April's closing balance.
    ASSERT_EQ(ledger.months.size(), 2);
    EXPECT_EQ(balances(ledger.months.at(0)),
              (QStringList{"2,000", "2,500", "7,500", "7,800", "2,000"}));
    EXPECT_EQ(ledger.months.at(0).closingBalance, rupees(2000));
    // May opens on its first day with a brought-forward entry whose balance is April's closing
    // 2,000, so May's charges run 4,000, 4,500 and 5,500.
    EXPECT_EQ(spelled(ledger.months.at(1).entries.constFirst()),
              QStringLiteral("bf 01/05/2025 Arrears brought forward"
                             " [Left unpaid from earlier months] =2,000"));
    EXPECT_EQ(balances(ledger.months.at(1)), (QStringList{"2,000", "4,000", "4,500", "5,500"}));
    EXPECT_EQ(ledger.outstanding(), rupees(5500));

    // Rs. 2,500 more makes April Rs. 500 overpaid: May brings nothing forward and starts
    // Rs. 500 lower.
    school.pay(april, rupees(2500), QDate(2025, 4, 20), QStringLiteral("R-2"));
    ledger = ledgerOf(school.ali);
    // April now closes at 7,800 − 8,300 = −500.
    EXPECT_EQ(ledger.months.at(0).closingBalance, rupees(-500));
    // A negative closing balance gets no brought-forward entry, yet it is still carried: May's
    // tuition takes the balance from −500 to 1,500.
    EXPECT_EQ(ledger.months.at(1).entries.constFirst().kind, LedgerEntryKind::charge);
    EXPECT_EQ(balances(ledger.months.at(1)), (QStringList{"1,500", "2,000", "3,000"}));
    // Not floored: the overpayment lowers what is outstanding.
    EXPECT_EQ(ledger.outstanding(), rupees(3000));
    // Billed is 7,800 + 3,500 and paid 5,800 + 2,500; outstanding is their difference, 3,000.
    EXPECT_EQ(ledger.billed(), rupees(11300));
    EXPECT_EQ(ledger.paid(), rupees(8300));
}

TEST_F(LedgerRepositoryTest, PaymentsTellWhatTheySettledHowAndWhenTheyWereEntered) {
    school.bill(2025, 4, AppSettings(), {school.ali});
    const qint64 april = challanOf(school.ali, 2025, 4).id;
    // Entered on a later day than the money came in.
    school.pay(april, rupees(2500), QDate(2025, 4, 5), QStringLiteral("R-1"),
               QStringLiteral("2025-04-10T14:05:00.000"));
    // Entered the same day, by cheque, with a reference and a name around blanks.
    const qint64 cheque = school.pay(april, rupees(500), QDate(2025, 4, 30), QStringLiteral("R-2"),
                                     QStringLiteral("2025-04-30T09:00:00.000"));
    school.database().execute(QStringLiteral("UPDATE payments SET method = 'cheque',"
                                             " reference = '  CHQ-77 ', received_by = ' Asma '"
                                             " WHERE id = ?;"),
                              cheque);
    // No receipt number, after the billing month, and allocated to one line twice.
    const qint64 late = school.pay(april, rupees(1000), QDate(2025, 5, 3), QStringLiteral("X"));
    school.database().execute(
        QStringLiteral("UPDATE payments SET receipt_no = NULL, method = 'jazzcash' WHERE id = ?;"),
        late);
    school.database().execute(QStringLiteral("INSERT INTO payment_allocations (payment_id,"
                                             " challan_item_id, amount) VALUES (?, ?, 100);"),
                              late, lineOf(april, QStringLiteral("Admission Fee")));

    // mid(4) skips April's four charge lines. The balances then run 7,800 − 2,500 = 5,300, then
    // 4,800, then 3,800.
    const QList<LedgerEntry> entries = ledgerOf(school.ali).months.at(0).entries;
    // The first payment shows when it was entered because that day differs from its date; the
    // cheque, entered the day it came, does not. The cheque's reference and name appear trimmed.
    // The payment with no receipt number is titled Payment received, lists Admission Fee once per
    // allocation row, and is marked late for falling after April.
    EXPECT_EQ(spelled(entries.mid(4)),
              (QStringList{
                  "pay 05/04/2025 Receipt R-1 [Cash; against Tuition Fee, Computer Fee;"
                  " entered on 10/04/2025 2:05 PM] -2,500 =5,300",
                  "pay 30/04/2025 Receipt R-2 [Cheque; against Admission Fee; ref CHQ-77;"
                  " received by Asma] -500 =4,800",
                  "pay 03/05/2025 Payment received [JazzCash; against Admission Fee,"
                  " Admission Fee] -1,000 =3,800 late",
              }));
    const StudentLedger ledger = ledgerOf(school.ali);
    // Only the late Rs. 1,000 counts as clearing arrears, for April and across the whole ledger
    // alike.
    EXPECT_EQ(ledger.months.at(0).arrearsCleared(), rupees(1000));
    EXPECT_EQ(ledger.arrearsCleared(), rupees(1000));
}

TEST_F(LedgerRepositoryTest, EditsAreListedInTimeAmongThePaymentsAndMoveNoMoney) {
    // The helpers are called out of time order, the 5 April removal before the 2 April change, to
    // show that edits are placed by when they happened, not by when they were logged.
    school.bill(2025, 4, AppSettings(), {school.ali});
    const qint64 april = challanOf(school.ali, 2025, 4).id;
    // A payment dated 5 April counts from the start of its day, before an edit at 10:00.
    removeCharge(april, QStringLiteral("Sports Fee"), QDateTime(QDate(2025, 4, 5), QTime(10, 0)),
                 QStringLiteral("  Not playing  "), QStringLiteral(" Nadia "));
    changeCharge(april, QStringLiteral("Computer Fee"), rupees(400),
                 QDateTime(QDate(2025, 4, 2), QTime(9, 0)));
    school.pay(april, rupees(1000), QDate(2025, 4, 5));
    addCharge(april, QStringLiteral("Trip"), rupees(800),
              QDateTime(QDate(2025, 4, 5), QTime(10, 0)));

    // Charges appear as the challan holds them now: Sports Fee gone, Computer Fee at 400 and Trip
    // added, all dated the first, so balances run 2,000, 2,400, 7,400 and 8,200 and the payment
    // brings them to 7,200. Edits sit among payments by time, with the reason and name trimmed and
    // no balance.
    EXPECT_EQ(spelled(ledgerOf(school.ali).months.at(0).entries),
              (QStringList{
                  "charge 01/04/2025 Tuition Fee +2,000 =2,000",
                  "charge 01/04/2025 Computer Fee +400 =2,400",
                  "charge 01/04/2025 Admission Fee +5,000 =7,400",
                  "charge 01/04/2025 Trip +800 =8,200",
                  "edit 02/04/2025 9:00 AM Computer Fee changed [Rs. 500/- to Rs. 400/-]",
                  "pay 05/04/2025 Receipt R-1 [Cash; against Tuition Fee] -1,000 =7,200",
                  // Two edits at one moment keep the order they were made in.
                  "edit 05/04/2025 10:00 AM Sports Fee cancelled [was Rs. 300/-; Not playing;"
                  " by Nadia]",
                  "edit 05/04/2025 10:00 AM Trip added [charged Rs. 800/-]",
              }));
}

TEST_F(LedgerRepositoryTest, InstalmentsComeAfterTheMonthsPaymentsWithTheirStatusOfTheDay) {
    // April's 7,800 less the Rs. 1,800 paid leaves the Rs. 6,000 put into a two-part plan first
    // due 20 April; its note is stored with blanks around it and shown trimmed.
    school.bill(2025, 4, AppSettings(), {school.ali});
    const qint64 april = challanOf(school.ali, 2025, 4).id;
    school.pay(april, rupees(1800), QDate(2025, 4, 8));
    plans->create(rupees(6000), april, 2, QDate(2025, 4, 20), QStringLiteral(" By phone "),
                  school.ali);
    school.pay(april, rupees(3500), QDate(2025, 4, 25), QStringLiteral("R-2"));

    // Seen on 20 May, the day the second instalment falls due.
    const StudentLedger ledger = ledgerOf(school.ali, QDateTime(QDate(2025, 5, 20), QTime(8, 0)));
    const LedgerMonth& month = ledger.months.at(0);
    ASSERT_TRUE(month.plan.has_value());
    EXPECT_EQ(month.plan->total(), rupees(6000));
    // Both payments come first with their balances, 6,000 then 2,500; the two instalments of 3,000
    // follow with no balance. Their agreed date is the fixture clock's day when the plan was
    // created, not the first due date.
    EXPECT_EQ(spelled(month.entries.mid(4)),
              (QStringList{
                  "pay 08/04/2025 Receipt R-1 [Cash; against Tuition Fee] -1,800 =6,000",
                  "pay 25/04/2025 Receipt R-2 [Cash; against Tuition Fee, Computer Fee,"
                  " Admission Fee] -3,500 =2,500",
                  "inst 20/04/2025 Instalment 1 of 2 [Rs. 3,000/- due 20/04/2025;"
                  " agreed 15/05/2025; By phone] (Paid)",
                  "inst 20/05/2025 Instalment 2 of 2 [Rs. 3,000/- due 20/05/2025;"
                  " agreed 15/05/2025; By phone] (Part paid)",
              }));
    EXPECT_EQ(month.closingBalance, rupees(2500));
    EXPECT_EQ(ledger.today, QDateTime(QDate(2025, 5, 20), QTime(8, 0)));
    // One day later the same part-paid instalment is past due and reads Overdue, so statuses are
    // judged against the ledger's own day.
    EXPECT_EQ(ledgerOf(school.ali, QDateTime(QDate(2025, 5, 21), QTime(8, 0)))
                  .months.at(0)
                  .entries.constLast()
                  .status,
              QStringLiteral("Overdue"));
}

TEST_F(LedgerRepositoryTest, AdvancesAreListedApartWithWhatTheyStillHold) {
    const qint64 first =
        school.advance(school.ali, rupees(3000), QDate(2025, 3, 20), QStringLiteral("R-9"));
    const qint64 second = school.advance(school.ali, rupees(1000), QDate(2025, 3, 25),
                                         QStringLiteral("R-10"), QStringLiteral("easypaisa"));
    school.database().execute(
        QStringLiteral(
            "UPDATE advance_credits SET receipt_no = NULL, note = ' For May ' WHERE id = ?;"),
        second);
    // The refund amount is in paisa, Rs. 200, which leaves Rs. 2,800 of the first advance for
    // billing to draw.
    school.database().execute(
        QStringLiteral(
            "INSERT INTO advance_refunds (credit_id, student_id, amount, refunded_on,"
            " reason, refunded_by) VALUES (?, ?, 20000, '2025-03-30', 'Asked', 'Nadia');"),
        first, school.ali);
    // Billing April draws Rs. 2,800 of the first advance.
    school.bill(2025, 4, AppSettings(), {school.ali});

    const StudentLedger ledger = ledgerOf(school.ali);
    ASSERT_EQ(ledger.advances.size(), 2);
    const AdvanceCredit& held = ledger.advances.at(0);
    EXPECT_EQ(held.id, first);
    // Applied 2,800 plus refunded 200 use up all 3,000, so nothing of it remains held.
    EXPECT_EQ(held.applied, rupees(2800));
    EXPECT_EQ(held.refunded, rupees(200));
    EXPECT_EQ(held.remaining(), Money());
    EXPECT_EQ(spelled(held.entry()),
              QStringLiteral("adv 20/03/2025 Receipt R-9 [Cash; applied Rs. 2,800/-;"
                             " refunded Rs. 200/-; still held Rs. 0/-] -3,000"));
    // With no receipt number the title falls back to Advance received, the method is shown as
    // Easypaisa, and the trimmed note comes after the amounts; all of its Rs. 1,000 was applied as
    // well.
    EXPECT_EQ(spelled(ledger.advances.at(1).entry()),
              QStringLiteral("adv 25/03/2025 Advance received [Easypaisa; applied Rs. 1,000/-;"
                             " still held Rs. 0/-; For May] -1,000"));
    EXPECT_EQ(ledger.advanceHeld(), Money());
    // The draw-down is a payment of the month, told apart by where it came from.
    EXPECT_EQ(
        spelled(ledger.months.at(0).entries.at(4)),
        QStringLiteral("pay 20/03/2025 Receipt R-9 [Cash; against Tuition Fee, Computer Fee,"
                       " Admission Fee; drawn from the advance of 20/03/2025] -2,800 =5,000"));
    // An April challan now exists, so the ledger is not empty.
    EXPECT_FALSE(ledger.isEmpty());
}

// Bilal over the whole 2025-26 session, as the office would have kept it: paid on time,
// late, in part, from an advance and under a plan, with two charges edited. Seen on
// 5 November 2025.
TEST_F(LedgerRepositoryTest, AYearOfHistoryRunsToTheExactBalances) {
    // Billing must produce exactly one challan each time; ASSERT_EQ inside a lambda only returns
    // from the lambda, so the test goes on after a failed bill.
    const auto bill = [&](int year, int month) {
        ASSERT_EQ(school.bill(year, month, AppSettings(), {school.bilal}), 1);
    };
    const auto challan = [&](int year, int month) {
        return challanOf(school.bilal, year, month).id;
    };
    for (int month = 4; month <= 9; ++month) {
        bill(2025, month);
    }
    // April Rs. 7,000 after his hardship discount, paid on time.
    school.pay(challan(2025, 4), rupees(7000), QDate(2025, 4, 5), QStringLiteral("R-1"));
    // May Rs. 3,500: Rs. 3,000 on time, the rest in July.
    school.pay(challan(2025, 5), rupees(3000), QDate(2025, 5, 8), QStringLiteral("R-2"));
    school.pay(challan(2025, 5), rupees(500), QDate(2025, 7, 3), QStringLiteral("R-3"));
    // June Rs. 2,000, paid in July.
    school.pay(challan(2025, 6), rupees(2000), QDate(2025, 7, 3), QStringLiteral("R-3"));
    // July: tuition raised to Rs. 2,700 on the 12th after a payment of that day, a trip added.
    school.pay(challan(2025, 7), rupees(1000), QDate(2025, 7, 12), QStringLiteral("R-4"));
    changeCharge(challan(2025, 7), QStringLiteral("Tuition Fee"), rupees(2700),
                 QDateTime(QDate(2025, 7, 12), QTime(10, 0)), QStringLiteral("Fee revised"));
    addCharge(challan(2025, 7), QStringLiteral("Trip"), rupees(800),
              QDateTime(QDate(2025, 7, 15), QTime(9, 0)));
    school.pay(challan(2025, 7), rupees(2500), QDate(2025, 7, 20), QStringLiteral("R-5"));
    // September's Rs. 2,500 agreed in two instalments; August left unpaid.
    plans->create(rupees(2500), challan(2025, 9), 2, QDate(2025, 10, 10),
                  QStringLiteral("Agreed with the father"), school.bilal);
    // Rs. 3,000 paid ahead on 1 October; billing October draws it into August and September.
    school.advance(school.bilal, rupees(3000), QDate(2025, 10, 1), QStringLiteral("R-6"));
    bill(2025, 10);
    school.pay(challan(2025, 9), rupees(1250), QDate(2025, 10, 12), QStringLiteral("R-7"));
    // Months 11 to 15 stand for November 2025 through March 2026, so the ledger holds twelve
    // months from April to March.
    for (int month = 11; month <= 15; ++month) {
        bill(month > 12 ? 2026 : 2025, month > 12 ? month - 12 : month);
    }

    const StudentLedger ledger =
        ledgerOf(school.bilal, QDateTime(QDate(2025, 11, 5), QTime(12, 0)));
    ASSERT_EQ(ledger.months.size(), 12);
    // One row of running balances per month. The advance clears August's 2,500, so August closes
    // at 0; its last 500 and the Rs. 1,250 payment leave September at 2,500 − 500 − 1,250 = 750,
    // and from October each unpaid Rs. 2,500 tuition adds on: 3,250, 5,750, up to 15,750.
    const QList<QStringList> expected = {
        // April: tuition and admission, less Rs. 500 of hardship shared between them.
        {"2,333.33", "7,000", "0"},
        {"2,000", "3,200", "3,500", "500", "0"},
        {"2,000", "0"},
        {"2,700", "3,500", "2,500", "0"},
        {"2,500", "0"},
        {"2,500", "2,000", "750"},
        {"750", "3,250"},
        {"3,250", "5,750"},
        {"5,750", "8,250"},
        {"8,250", "10,750"},
        {"10,750", "13,250"},
        {"13,250", "15,750"},
    };
    QStringList closing;
    for (int index = 0; index < ledger.months.size(); ++index) {
        EXPECT_EQ(balances(ledger.months.at(index)), expected.at(index)) << index;
        closing << ledger.months.at(index).closingBalance.formatNumber();
    }
    EXPECT_EQ(closing, (QStringList{"0", "0", "0", "0", "0", "750", "3,250", "5,750", "8,250",
                                    "10,750", "13,250", "15,750"}));

    // The figures match the 500 being shared in proportion to the two charges: 500 × 2,500 / 7,500
    // = 166.67 off tuition, leaving 2,333.33, with the admission fee taking the other 333.33.
    EXPECT_EQ(spelled(ledger.months.at(0).entries.at(0)),
              QStringLiteral("charge 01/04/2025 Tuition Fee"
                             " [billed Rs. 2,500/-, concession Rs. 166.67/-] +2,333.33 =2,333.33"));
    // The payment of the 12th, counted from the start of that day, comes before the 10:00 edit
    // raising tuition; the charges already show 2,700 and the trip, so 3,500 − 1,000 − 2,500 = 0.
    EXPECT_EQ(spelled(ledger.months.at(3).entries),
              (QStringList{
                  "charge 01/07/2025 Tuition Fee +2,700 =2,700",
                  "charge 01/07/2025 Trip +800 =3,500",
                  "pay 12/07/2025 Receipt R-4 [Cash; against Tuition Fee] -1,000 =2,500",
                  "edit 12/07/2025 10:00 AM Tuition Fee changed [Rs. 2,500/- to Rs. 2,700/-;"
                  " Fee revised]",
                  "edit 15/07/2025 9:00 AM Trip added [charged Rs. 800/-]",
                  "pay 20/07/2025 Receipt R-5 [Cash; against Tuition Fee, Trip] -2,500 =0",
              }));
    // Both September payments are dated in October and so are marked late; the draw-down carries
    // the advance's received day, 1 October.
    EXPECT_EQ(spelled(ledger.months.at(5).entries),
              (QStringList{
                  "charge 01/09/2025 Tuition Fee +2,500 =2,500",
                  "pay 01/10/2025 Receipt R-6 [Cash; against Tuition Fee;"
                  " drawn from the advance of 01/10/2025] -500 =2,000 late",
                  "pay 12/10/2025 Receipt R-7 [Cash; against Tuition Fee] -1,250 =750 late",
                  "inst 10/10/2025 Instalment 1 of 2 [Rs. 1,250/- due 10/10/2025;"
                  " agreed 15/05/2025; Agreed with the father] (Paid)",
                  "inst 10/11/2025 Instalment 2 of 2 [Rs. 1,250/- due 10/11/2025;"
                  " agreed 15/05/2025; Agreed with the father] (Part paid)",
              }));

    // Paid adds every payment, the drawn advance included: 7,000 + 3,000 + 500 + 2,000 + 1,000 +
    // 2,500 + 3,000 + 1,250 = 20,250, and outstanding is 36,000 − 20,250.
    EXPECT_EQ(ledger.billed(), rupees(36000));
    EXPECT_EQ(ledger.concession(), rupees(1500));
    EXPECT_EQ(ledger.paid(), rupees(20250));
    EXPECT_EQ(ledger.outstanding(), rupees(15750));
    // Paid after their month: May's Rs. 500, June's Rs. 2,000, the advance's Rs. 3,000 and
    // September's Rs. 1,250.
    EXPECT_EQ(ledger.arrearsCleared(), rupees(6750));
    ASSERT_EQ(ledger.advances.size(), 1);
    EXPECT_EQ(ledger.advances.at(0).applied, rupees(3000));
    EXPECT_EQ(ledger.advanceHeld(), Money());
}

// Counts the statements a connection starts.
class StatementCounter {
public:
    // Registers count as this connection's SQLITE_TRACE_STMT callback, which SQLite calls as each
    // statement starts running, with this object as its context.
    explicit StatementCounter(Database& database) : m_database(database) {
        sqlite3_trace_v2(m_database.handle(), SQLITE_TRACE_STMT, &StatementCounter::count, this);
    }
    // A zero mask and null callback unhook the trace so SQLite never calls into a destroyed
    // counter; a connection holds one trace callback at a time, so two counters must not overlap.
    ~StatementCounter() { sqlite3_trace_v2(m_database.handle(), 0, nullptr, nullptr); }
    // Not copyable, because SQLite holds this object's address as the callback context.
    StatementCounter(const StatementCounter&) = delete;
    StatementCounter& operator=(const StatementCounter&) = delete;

    int statements() const { return m_statements; }

private:
    // For this event the last two arguments are the statement and its SQL text, neither needed for
    // a count; SQLite ignores the return value of a trace callback.
    static int count(unsigned, void* context, void*, void*) {
        ++static_cast<StatementCounter*>(context)->m_statements;
        return 0;
    }

    Database& m_database;
    int m_statements = 0;
};

TEST_F(LedgerRepositoryTest, ALedgerTakesTheSameFewQueriesHoweverLongTheHistory) {
    // The counter lives only inside this lambda, so it sees the statements of one forStudent call
    // and none from the setup around it.
    const auto statementsFor = [&](qint64 studentId) {
        StatementCounter counter(school.database());
        ledgers.forStudent(studentId);
        return counter.statements();
    };
    school.bill(2025, 4, AppSettings(), {school.ali});
    const int oneMonth = statementsFor(school.ali);

    // Eight more months, each with two payments and a tuition edit, then a plan and an advance,
    // put rows in every table the ledger reads.
    for (int month = 5; month <= 12; ++month) {
        school.bill(2025, month, AppSettings(), {school.ali});
        const qint64 id = challanOf(school.ali, 2025, month).id;
        school.pay(id, rupees(1000), QDate(2025, month, 5));
        school.pay(id, rupees(500), QDate(2025, month, 20), QStringLiteral("R-2"));
        changeCharge(id, QStringLiteral("Tuition Fee"), rupees(2100),
                     QDateTime(QDate(2025, month, 6), QTime(9, 0)));
    }
    const qint64 december = challanOf(school.ali, 2025, 12).id;
    plans->create(challans->byId(december)->balance(), december, 3, QDate(2026, 1, 10),
                  std::nullopt, school.ali);
    school.advance(school.ali, rupees(100), QDate(2025, 12, 1), QStringLiteral("R-3"));

    // Nine months take as many statements as one, and the count is pinned at nine, so a ledger
    // that queried per month or per row would fail here.
    EXPECT_EQ(statementsFor(school.ali), oneMonth);
    EXPECT_EQ(oneMonth, 9);
}

}  // namespace
}  // namespace nivora
