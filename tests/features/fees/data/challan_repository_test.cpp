/*
 * Checks the read side of ChallanRepository against a fixture school: the filtered challan list
 * and its order, single rows with their last payment, a student's challans, lines, payments and
 * outstanding charges, advance balances, installment plans, charge names, billed years and the
 * line edit log. The fixture bills April and May 2025 with its clock set to 5 May. Several tests
 * write rows straight into the database to reach states the fee desk would not create, such as a
 * payment with no receipt number or an unknown edit action. Status is worked out from the clock at
 * query time, so moving the clock changes what a filter returns.
 */
#include "features/fees/data/challan_repository.h"

#include "core/database/database.h"
#include "support/fixture_school.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QTime>

namespace nivora {
namespace {

using testing::rupees;

// April and May billed for every student of the fixture school (Sara, admitted on 20 May, from
// May), seen on 5 May 2025.
class ChallanQueriesTest : public ::testing::Test {
protected:
    ChallanQueriesTest() {
        // The clock is set before billing, so each challan is created at 5 May 18:00 and status
        // filters treat 5 May as today.
        school.clock().setNow(QDateTime(QDate(2025, 5, 5), QTime(18, 0)));
        school.bill(2025, 4);
        school.bill(2025, 5);
    }

    // "challan_no student" per listed row.
    QStringList listed(const ChallanFilters& filters = ChallanFilters()) {
        // Flattens each row to challan number and student name, so a whole list compares in one
        // assertion.
        QStringList rows;
        for (const ChallanRow& row : repository().list(filters)) {
            rows << row.challan.challanNo + QLatin1Char(' ') + row.fullName;
        }
        return rows;
    }

    Challan challan(qint64 studentId, int month) {
        // Fetches the student's challan for that month of 2025 from the fixture.
        return school.challanOf(studentId, 2025, month);
    }

    ChallanRepository& repository() { return school.challans(); }

    testing::FixtureSchool school;
};

// The expected order puts the student with no roll number first and ranks "2" before "10", so roll
// numbers are not sorted as plain text.
TEST_F(ChallanQueriesTest, TheListIsNewestMonthFirstThenByRollNumberThenName) {
    // Roll numbers: Hina none, Bilal A3, Ali 2, Sara 10.
    EXPECT_EQ(listed(), (QStringList{"QV-2505-0004 Hina Ahmed", "QV-2505-0003 Bilal Ahmed",
                                     "QV-2505-0001 Ali Raza", "QV-2505-0002 Sara Khan",
                                     "QV-2504-0003 Hina Ahmed", "QV-2504-0002 Bilal Ahmed",
                                     "QV-2504-0001 Ali Raza"}));
    // Index 2 is Ali's May challan in that order, returned together with its student and class
    // columns.
    const ChallanRow row = repository().list({}).at(2);
    EXPECT_EQ(row.challan, challan(school.ali, 5));
    EXPECT_EQ(row.fatherName, QStringLiteral("Father of Ali Raza"));
    EXPECT_EQ(row.grNo, QStringLiteral("101"));
    EXPECT_EQ(row.rollNo, QStringLiteral("2"));
    EXPECT_EQ(row.className, QStringLiteral("One - A"));
    // Nothing has been paid yet, so both last-payment fields are empty.
    EXPECT_FALSE(row.lastPaidOn.has_value());
    EXPECT_FALSE(row.lastEnteredAt.has_value());
}

TEST_F(ChallanQueriesTest, ClassYearMonthAndSearchNarrowTheList) {
    // One filter and the rows it must list; an empty list means nothing matches.
    struct Case {
        ChallanFilters filters;
        QStringList rows;
    };
    // A default filter that narrows nothing; each case copies it with only the named fields set.
    const ChallanFilters none;
    // Class and month combine, and a year with no billing lists nothing. Search ignores case and
    // surrounding spaces and matches part of a challan number. A search of only spaces narrows
    // nothing.
    const Case cases[] = {
        {none.copyWith({.classId = school.classOne, .periodMonth = 4}),
         {"QV-2504-0001 Ali Raza"}},
        {none.copyWith({.periodYear = 2024}), {}},
        {none.copyWith({.periodMonth = 5, .search = QStringLiteral("ah")}),
         {"QV-2505-0004 Hina Ahmed", "QV-2505-0003 Bilal Ahmed"}},
        {none.copyWith({.search = QStringLiteral(" 103 ")}),
         {"QV-2505-0003 Bilal Ahmed", "QV-2504-0002 Bilal Ahmed"}},
        {none.copyWith({.search = QStringLiteral("qv-2504-000")}),
         {"QV-2504-0003 Hina Ahmed", "QV-2504-0002 Bilal Ahmed", "QV-2504-0001 Ali Raza"}},
        {none.copyWith({.periodMonth = 4, .search = QStringLiteral("   ")}),
         {"QV-2504-0003 Hina Ahmed", "QV-2504-0002 Bilal Ahmed", "QV-2504-0001 Ali Raza"}},
    };
    for (const Case& c : cases) {
        // Prints the search text on failure so the failing case can be identified.
        EXPECT_EQ(listed(c.filters), c.rows) << c.filters.search().toStdString();
    }
}

TEST_F(ChallanQueriesTest, TheStatusFilterFollowsTheCalendarWithoutAWrite) {
    // Bilal's April challan is paid in full and Ali's May challan in part, both dated before
    // today.
    school.pay(challan(school.bilal, 4).id, rupees(7000), QDate(2025, 4, 9));
    school.pay(challan(school.ali, 5).id, rupees(1000), QDate(2025, 5, 3));
    const ChallanFilters none;
    // The paid and partial filters each match the one challan in that state.
    EXPECT_EQ(listed(none.copyWith({.status = ChallanStatus::paid})),
              QStringList{"QV-2504-0002 Bilal Ahmed"});
    EXPECT_EQ(listed(none.copyWith({.status = ChallanStatus::partial})),
              QStringList{"QV-2505-0001 Ali Raza"});
    // Three of May's four challans have no payment.
    EXPECT_EQ(listed(none.copyWith({.periodMonth = 5, .status = ChallanStatus::unpaid})).size(), 3);
    // On 5 May only April's two unpaid challans are past due; Bilal's paid April challan is not.
    EXPECT_EQ(listed(none.copyWith({.status = ChallanStatus::overdue})).size(), 2);

    // The day after the due date May's challans are overdue.
    school.clock().setNow(QDateTime(QDate(2025, 5, 11), QTime(0, 5)));
    // Ali's partly paid May challan now counts as overdue rather than partial, and no database
    // write was needed for the change.
    EXPECT_TRUE(listed(none.copyWith({.status = ChallanStatus::partial})).isEmpty());
    // Six are overdue: the two unpaid April challans plus all four for May.
    EXPECT_EQ(listed(none.copyWith({.status = ChallanStatus::overdue})).size(), 6);
}

TEST_F(ChallanQueriesTest, TheLastPaymentIsTheOneEnteredLast) {
    const qint64 may = challan(school.ali, 5).id;
    // The first payment is entered on 8 May but carries a later paid-on date than the second.
    school.pay(may, rupees(1000), QDate(2025, 5, 8), QStringLiteral("R-1"),
               QStringLiteral("2025-05-08T09:00:00.000"));
    school.pay(may, rupees(500), QDate(2025, 5, 2), QStringLiteral("R-2"),
               QStringLiteral("2025-05-09T11:30:00.000"));
    // The last payment is chosen by entry time, not paid-on date: R-2, paid 2 May but entered 9
    // May, wins.
    std::optional<ChallanRow> row = repository().rowById(may);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->lastPaidOn, QDate(2025, 5, 2));
    EXPECT_EQ(row->lastEnteredAt, QDateTime(QDate(2025, 5, 9), QTime(11, 30)));
    // paid sums both payments: 1,000 + 500 = 1,500.
    EXPECT_EQ(row->challan.paid, rupees(1500));

    school.pay(may, rupees(100), QDate(2025, 5, 10), QStringLiteral("R-3"));
    row = repository().rowById(may);
    // The payment added next becomes the last one, and it carries no entry time.
    EXPECT_EQ(row->lastPaidOn, QDate(2025, 5, 10));
    EXPECT_FALSE(row->lastEnteredAt.has_value());

    // An unknown id returns nothing rather than an empty row.
    EXPECT_FALSE(repository().rowById(99999).has_value());
    EXPECT_FALSE(repository().byId(99999).has_value());
    // The third payment is now included: 1,500 + 100 = 1,600.
    EXPECT_EQ(repository().byId(may)->paid, rupees(1600));
}

TEST_F(ChallanQueriesTest, APromotedStudentsChallansFollowTheNewClass) {
    // Promotion clears the roll numbers, so the promoted join those without one, by name.
    school.students().promote(school.classOne, school.classTwo);
    const QStringList classTwo =
        listed(ChallanFilters().copyWith({.classId = school.classTwo, .periodMonth = 4}));
    EXPECT_EQ(classTwo, (QStringList{"QV-2504-0001 Ali Raza", "QV-2504-0003 Hina Ahmed",
                                     "QV-2504-0002 Bilal Ahmed"}));
    // A row's class follows the student's current class, not the class at billing time.
    EXPECT_EQ(repository().rowById(challan(school.ali, 4).id)->className,
              QStringLiteral("Two - A"));
    // No challan remains under the old class, in any month.
    EXPECT_TRUE(listed(ChallanFilters().copyWith({.classId = school.classOne})).isEmpty());
}

TEST_F(ChallanQueriesTest, AStudentsChallansLinesAndPaymentsReadBackInOrder) {
    QStringList months;
    // forStudent returns a student's challans with the oldest month first.
    for (const Challan& each : repository().forStudent(school.bilal)) {
        months << each.challanNo;
    }
    EXPECT_EQ(months, (QStringList{"QV-2504-0002", "QV-2505-0003"}));
    // A student who was never billed gets an empty list.
    EXPECT_TRUE(repository().forStudent(school.omar).isEmpty());

    const Challan april = challan(school.bilal, 4);
    EXPECT_EQ(april.issueDate, QDate(2025, 4, 1));
    // Created at the fixture's clock time and never edited since, so updatedAt is empty.
    EXPECT_EQ(april.createdAt, school.clock().now());
    EXPECT_FALSE(april.updatedAt.has_value());
    const QList<ChallanItem> items = repository().itemsFor(april.id);
    ASSERT_EQ(items.size(), 2);
    // The second line has nothing paid; its concession Money(33333) is Rs. 333.33 in paisa.
    EXPECT_EQ(items.at(1), (ChallanItem{.id = items.at(1).id,
                                        .challanId = april.id,
                                        .feeHeadId = school.admission,
                                        .description = QStringLiteral("Admission Fee"),
                                        .amount = rupees(5000),
                                        .concession = Money(33333),
                                        .paid = Money(),
                                        .shares = {}}));

    school.pay(april.id, rupees(100), QDate(2025, 4, 9), QStringLiteral("R-9"));
    // Written straight to the table to get a payment with no receipt number and its own method,
    // reference and receiver; 5000 is in paisa.
    school.database().execute(QStringLiteral("INSERT INTO payments (challan_id, amount, paid_on,"
                                             " method, reference, received_by) VALUES"
                                             " (?, 5000, '2025-05-20', 'easypaisa', 'TX-1',"
                                             " 'Kamran');"),
                              challan(school.bilal, 5).id);
    school.pay(challan(school.bilal, 5).id, rupees(1), QDate(2025, 5, 20), QStringLiteral("R-10"));
    const QList<Payment> payments = repository().paymentsForStudent(school.bilal);
    // Payments come newest first: the two dated 20 May, the later-added one ahead, then April's
    // R-9.
    ASSERT_EQ(payments.size(), 3);
    EXPECT_EQ(payments.at(0).receiptNo, QStringLiteral("R-10"));
    EXPECT_EQ(payments.at(1).method, PaymentMethod::easypaisa);
    EXPECT_EQ(payments.at(1).reference, QStringLiteral("TX-1"));
    EXPECT_EQ(payments.at(1).receivedBy, QStringLiteral("Kamran"));
    // The raw row set no receipt_no, so it reads back as absent rather than as an empty string.
    EXPECT_FALSE(payments.at(1).receiptNo.has_value());
    EXPECT_EQ(payments.at(2).paidOn, QDate(2025, 4, 9));
    // R-9 was paid without naming a method and reads back as cash.
    EXPECT_EQ(payments.at(2).method, PaymentMethod::cash);
}

TEST_F(ChallanQueriesTest, OutstandingChargesAreTheLinesStillOwedOldestFirst) {
    const Challan april = challan(school.bilal, 4);
    const Challan may = challan(school.bilal, 5);
    // Bilal pays 1,000 toward April.
    school.pay(april.id, rupees(1000), QDate(2025, 4, 9));
    // A line whose discount equals its amount is owed nothing.
    school.database().execute(QStringLiteral("UPDATE challan_items SET concession = amount"
                                             " WHERE challan_id = ? AND description ="
                                             " 'Sports Fee';"),
                              may.id);
    QStringList owed;
    // outstandingFor yields one charge per line still owed, oldest period first, each carrying its
    // challan and period.
    for (const OutstandingCharge& charge : repository().outstandingFor(school.bilal)) {
        // The charge's challan id must agree with the challan id on its item.
        EXPECT_EQ(charge.challanId, charge.item.challanId);
        owed << QStringLiteral("%1-%2 %3 %4")
                    .arg(charge.periodYear)
                    .arg(charge.periodMonth)
                    .arg(charge.item.description)
                    .arg(charge.item.balance().paisa());
    }
    // Balances are in paisa. April's Admission Fee is 5,000 less the 333.33 concession, which
    // gives 466667. May's fully discounted Sports Fee is absent.
    EXPECT_EQ(owed, (QStringList{"2025-4 Tuition Fee 133333", "2025-4 Admission Fee 466667",
                                 "2025-5 Tuition Fee 200000", "2025-5 Exam Fee 120000"}));
    // Paying exactly what is listed clears everything: April 1,333.33 + 4,666.67 = 6,000 (600000
    // paisa), and May 2,000 + 1,200 = 3,200.
    school.pay(april.id, Money(600000), QDate(2025, 4, 9));
    school.pay(may.id, rupees(3200), QDate(2025, 5, 9));
    EXPECT_TRUE(repository().outstandingFor(school.bilal).isEmpty());
}

TEST_F(ChallanQueriesTest, SmallQuestionsOfTheFeeDesk) {
    school.advance(school.ali, rupees(700), QDate(2025, 5, 1), QStringLiteral("R-5"));
    // Keeps this credit's id so a refund can be written against it.
    const qint64 refunded =
        school.advance(school.ali, rupees(300), QDate(2025, 5, 2), QStringLiteral("R-6"));
    // A refund of Rs. 100 (10000 paisa) from the second advance.
    school.database().execute(QStringLiteral("INSERT INTO advance_refunds (credit_id, student_id,"
                                             " amount, refunded_on, reason, refunded_by)"
                                             " VALUES (?, ?, 10000, '2025-05-03', 'Asked',"
                                             " 'Nadia');"),
                              refunded, school.ali);
    // The balance is credits less refunds: 700 + 300 − 100 = 900.
    EXPECT_EQ(repository().advanceBalanceFor(school.ali), rupees(900));
    // A student with no advance gets zero Money, not an error.
    EXPECT_EQ(repository().advanceBalanceFor(school.sara), Money());

    const qint64 april = challan(school.hina, 4).id;
    EXPECT_FALSE(repository().hasInstallmentPlan(april));
    school.database().execute(QStringLiteral("INSERT INTO installment_plans (student_id,"
                                             " challan_id, created_on) VALUES (?, ?,"
                                             " '2025-04-15');"),
                              school.hina, april);
    // One plan row for the challan is enough for hasInstallmentPlan to report a plan.
    EXPECT_TRUE(repository().hasInstallmentPlan(april));

    // Adds a line with a lowercase description and no fee head.
    school.database().execute(QStringLiteral("INSERT INTO challan_items (challan_id,"
                                             " description, amount) VALUES (?, 'bus trip',"
                                             " 50000);"),
                              april);
    // Distinct line descriptions, sorted with uppercase before lowercase, so "bus trip" comes
    // last.
    EXPECT_EQ(repository().chargeNames(), (QStringList{"Admission Fee", "Computer Fee", "Exam Fee",
                                                       "Sports Fee", "Tuition Fee", "bus trip"}));
    school.bill(2026, 2, AppSettings(), {school.ali});
    // Each year appears once, newest first.
    EXPECT_EQ(repository().billedYears(), (QList<int>{2026, 2025}));
}

TEST(ChallanBilledYears, EveryYearOfEverySessionOnceNewestFirst) {
    testing::FixtureSchool school;
    // Nothing has been billed yet, so there are no years.
    EXPECT_TRUE(school.challans().billedYears().isEmpty());
    // An earlier session billed across two years, one of them the current session's too.
    const Session earlier =
        school.addSession(QStringLiteral("2024-25"), QDate(2024, 4, 1), QDate(2025, 3, 31));
    // The student and period of each challan inserted for the earlier session.
    struct Billed {
        qint64 student;
        int year;
        int month;
    };
    // Covers 2024, 2025 and a March 2023 period that lies outside the session's own dates.
    for (const Billed& billed : {Billed{school.ali, 2024, 12}, Billed{school.ali, 2025, 1},
                                 Billed{school.sara, 2025, 2}, Billed{school.sara, 2023, 3}}) {
        // Challans are written directly, with numbers built from student, year and month so each
        // one is distinct.
        school.database().execute(
            QStringLiteral("INSERT INTO challans (challan_no, student_id, session_id,"
                           " period_year, period_month, issue_date, due_date)"
                           " VALUES (?, ?, ?, ?, ?, '2024-12-01', '2024-12-10');"),
            QStringLiteral("OLD-%1-%2-%3").arg(billed.student).arg(billed.year).arg(billed.month),
            billed.student, *earlier.id, billed.year, billed.month);
    }
    // Each year appears once whichever session billed it, newest first.
    EXPECT_EQ(school.challans().billedYears(), (QList<int>{2025, 2024, 2023}));
    school.bill(2026, 1, AppSettings(), {school.bilal});
    school.bill(2025, 5, AppSettings(), {school.bilal});
    // Billing 2025 again adds no year; only 2026 is new.
    EXPECT_EQ(school.challans().billedYears(), (QList<int>{2026, 2025, 2024, 2023}));
}

TEST_F(ChallanQueriesTest, TheEditLogIsNewestFirstAndReadsUnknownActionsAsChanges) {
    const qint64 april = challan(school.ali, 4).id;
    // Writes one edit of the Sports Fee line on Ali's April challan, with the given action, time
    // and amounts in paisa.
    const auto log = [&](const char* action, const char* at, qint64 oldAmount, qint64 newAmount) {
        school.database().execute(
            QStringLiteral("INSERT INTO challan_item_edits (challan_id, description, action,"
                           " old_amount, new_amount, reason, changed_by, changed_at)"
                           " VALUES (?, 'Sports Fee', ?, ?, ?, 'Kit', 'Nadia', ?);"),
            april, QString::fromLatin1(action), oldAmount, newAmount, QString::fromLatin1(at));
    };
    log("added", "2025-04-02T10:00:00.000", 0, 30000);
    log("changed", "2025-04-03T10:00:00.000", 30000, 35000);
    // Same timestamp as the change just before it.
    log("removed", "2025-04-03T10:00:00.000", 35000, 0);
    // Check constraints are switched off only around the next insert, so the table accepts the
    // action "deleted".
    school.database().execute(QStringLiteral("PRAGMA ignore_check_constraints = ON;"));
    log("deleted", "2025-04-01T10:00:00.000", 1, 2);
    school.database().execute(QStringLiteral("PRAGMA ignore_check_constraints = OFF;"));

    // chargeEdits returns the challan's edits newest first.
    const QList<ChallanItemEdit> edits = repository().chargeEdits(april);
    QStringList seen;
    for (const ChallanItemEdit& edit : edits) {
        seen << ChargeEdit(edit.action).label();
    }
    // Of the two edits with the same time, the removal inserted later comes first. The oldest
    // entry, with its unknown action, reads as Changed.
    EXPECT_EQ(seen, (QStringList{"Removed", "Changed", "Added", "Changed"}));
    // Amounts come back as Money: 30000 paisa is Rs. 300.
    EXPECT_EQ(edits.at(1).oldAmount, rupees(300));
    EXPECT_EQ(edits.at(1).newAmount, rupees(350));
    EXPECT_EQ(edits.at(1).changedAt, QDateTime(QDate(2025, 4, 3), QTime(10, 0)));
    EXPECT_EQ(edits.at(1).reason, QStringLiteral("Kit"));
    EXPECT_EQ(edits.at(1).changedBy, QStringLiteral("Nadia"));
    // A challan with no edits gives an empty log.
    EXPECT_TRUE(repository().chargeEdits(challan(school.hina, 4).id).isEmpty());
}

}  // namespace
}  // namespace nivora
