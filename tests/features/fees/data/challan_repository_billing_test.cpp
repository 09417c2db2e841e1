/*
 * Tests the billing path of ChallanRepository against a fixture school. Preview builds one draft
 * per student and writes nothing. Commit, or the fixture's bill helper that previews and commits,
 * writes challans, their lines and per-line concession shares, then draws open advances onto
 * challans as payments with line allocations, all in one transaction. The fixture's helper methods
 * read rows back as joined text, so whole tables compare as string lists. The archive tests build
 * their own schools and check three rules: an archived session is never written into, a month an
 * archive billed is not billed again, and no challan number an archive holds is given again.
 */
#include "features/fees/data/challan_repository.h"

#include "core/database/database.h"
#include "core/database/statement.h"
#include "core/fmt.h"
#include "features/fees/domain/fee_write_exception.h"
#include "support/archive_rows.h"
#include "support/archived_school.h"
#include "support/fixture_school.h"
#include "support/query_rows.h"
#include "support/refusal.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>

#include <algorithm>
#include <functional>

namespace nivora {
namespace {

using testing::rupees;

// Runs the action and returns the message of the FeeWriteException it throws, so the tests can
// compare refusals sentence by sentence.
QString refusal(const std::function<void()>& action) {
    return testing::refusalOf<FeeWriteException>(action);
}

// Default settings with only the challan number format changed. {yy}, {mm}, {yyyy} and {seq} are
// the tokens the cases below combine.
AppSettings withFormat(const QString& format) {
    return AppSettings().copyWith({.challanNoFormat = format});
}

class ChallanBillingTest : public ::testing::Test {
protected:
    // The rows of a one-column query as texts.
    QStringList column(const QString& sql) {
        // Each TEST_F builds a new fixture, so these helpers always read the rows of that test's
        // own school.
        QStringList values;
        Statement rows = school.database().prepare(sql);
        while (rows.step()) {
            // A NULL cell becomes the literal text "NULL", so a missing value is not confused with
            // empty text when two lists are compared.
            values << (rows.isNull(0) ? QStringLiteral("NULL") : rows.text(0));
        }
        return values;
    }

    qint64 count(const QString& table) {
        // The table name is joined straight into the SQL, so callers pass only fixed table names.
        return school.database().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table);
    }

    // Every fee row the billing run writes, so a refused run can be shown to leave none.
    QList<qint64> feeRowCounts() {
        // The five counts keep a fixed order, so two snapshots compare element by element, and
        // {0,0,0,0,0} means the run left no fee row at all.
        return {count(QStringLiteral("challans")), count(QStringLiteral("challan_items")),
                count(QStringLiteral("challan_concessions")), count(QStringLiteral("payments")),
                count(QStringLiteral("payment_allocations"))};
    }

    // The draw-down payments of a challan: "amount|paid_on|method|receipt_no|credit_id".
    QStringList drawnPayments(qint64 challanId) {
        QStringList rows;
        Statement payments = school.database().prepare(QStringLiteral(
            "SELECT amount, paid_on, method, receipt_no, credit_id, notes, received_by"
            " FROM payments WHERE challan_id = ? ORDER BY id;"));
        payments.bindAll(challanId);
        while (payments.step()) {
            // Every drawn payment must carry this note and no receiver. These checks run per row
            // inside the loop, so a bad row is reported while the rest are still collected.
            EXPECT_EQ(payments.text(QStringLiteral("notes")),
                      QStringLiteral("Applied from advance"));
            EXPECT_TRUE(payments.isNull(QStringLiteral("received_by")));
            // Only the first five columns go into the returned text. The notes and received_by
            // columns are checked above and then left out.
            rows << QStringList{payments.text(0), payments.text(1), payments.text(2),
                                payments.text(3), payments.text(4)}
                        .join(QLatin1Char('|'));
        }
        return rows;
    }

    // The allocations of the challan's lines, in line order: "description:amount".
    QStringList allocations(qint64 challanId) {
        QStringList rows;
        // Ordering by allocation id gives the order the allocations were inserted in. That matches
        // line order because the draw-down fills lines one after another.
        Statement lines = school.database().prepare(QStringLiteral(
            "SELECT i.description, a.amount FROM payment_allocations a"
            " JOIN challan_items i ON i.id = a.challan_item_id WHERE i.challan_id = ?"
            " ORDER BY a.id;"));
        lines.bindAll(challanId);
        while (lines.step()) {
            rows << lines.text(0) + QLatin1Char(':') + lines.text(1);
        }
        return rows;
    }

    testing::FixtureSchool school;
};

TEST_F(ChallanBillingTest, PreviewGivesEveryStudentADraftAndWritesNothing) {
    // No student list or settings are passed, so every student of the current session is previewed
    // for April 2025 under the default settings.
    const QList<ChallanDraft> drafts = school.preview(2025, 4);
    QStringList seen;
    for (const ChallanDraft& draft : drafts) {
        // Each draft becomes "name|gross|concession|skip reason" in paisa, so 780000 is Rs. 7,800.
        // A billable draft ends with an empty reason.
        seen << draft.student.fullName() + QLatin1Char('|') + QString::number(draft.gross.paisa()) +
                    QLatin1Char('|') + QString::number(draft.concession.paisa()) +
                    QLatin1Char('|') + draft.skipReason.value_or(QString());
        EXPECT_EQ(draft.dueDate, QDate(2025, 4, 10));
        EXPECT_EQ(draft.arrears, Money());
    }
    // Skipped students show a gross and concession of 0, which shows a skip reason comes with no
    // billed lines.
    EXPECT_EQ(seen, (QStringList{"Ali Raza|780000|0|", "Sara Khan|0|0|Not yet admitted",
                                 "Bilal Ahmed|750000|50000|", "Hina Ahmed|750000|25000|",
                                 "Omar Farooq|0|0|Inactive, not billed",
                                 "Zara Malik|0|0|No fees set for their class"}));
    // Preview leaves the challans table empty and leaves no transaction open.
    EXPECT_EQ(count(QStringLiteral("challans")), 0);
    EXPECT_FALSE(school.database().inTransaction());
}

TEST_F(ChallanBillingTest, CommitWritesTheBillableChallansWithTheirLinesAndShares) {
    // Sara, admitted in May, is not billed for April.
    EXPECT_EQ(school.bill(2025, 4), 3);

    // Each challan row is joined into one text. Net payable is gross less concession, for example
    // 750000 - 50000 = 700000. Arrears and fine are 0 on a first month, and updated_at stays NULL
    // on a new row.
    EXPECT_EQ(column(QStringLiteral(
                  "SELECT challan_no || '|' || student_id || '|' || session_id || '|' ||"
                  " period_year || '-' || period_month || '|' || issue_date || '|' || due_date ||"
                  " '|' || gross_total || '|' || concession_total || '|' || arrears || '|' ||"
                  " fine || '|' || net_payable || '|' || IFNULL(updated_at, 'NULL')"
                  " FROM challans ORDER BY id;")),
              (QStringList{
                  QStringLiteral("QV-2504-0001|%1|1|2025-4|2025-04-01|2025-04-10|780000|0|0|0|"
                                 "780000|NULL")
                      .arg(school.ali),
                  QStringLiteral("QV-2504-0002|%1|1|2025-4|2025-04-01|2025-04-10|750000|50000|0|"
                                 "0|700000|NULL")
                      .arg(school.bilal),
                  QStringLiteral("QV-2504-0003|%1|1|2025-4|2025-04-01|2025-04-10|750000|25000|0|"
                                 "0|725000|NULL")
                      .arg(school.hina),
              }));
    // The query returns one distinct value, so every challan of the run has the same created_at,
    // taken from the fixture clock.
    EXPECT_EQ(column(QStringLiteral("SELECT DISTINCT created_at FROM challans;")),
              QStringList{Fmt::stamp(school.clock().now())});

    const Challan bilal = school.challanOf(school.bilal, 2025, 4);
    QStringList lines;
    // The 50000 concession is spread over the lines in proportion to their amounts. 250000 of
    // 750000 gives 16666.67, rounded to 16667, and the admission line takes the remaining 33333,
    // so the shares add back to 50000.
    for (const ChallanItem& item : school.challans().itemsFor(bilal.id)) {
        lines << QStringLiteral("%1|%2|%3|%4")
                     .arg(item.description)
                     .arg(item.feeHeadId.value_or(0))
                     .arg(item.amount.paisa())
                     .arg(item.concession.paisa());
    }
    EXPECT_EQ(lines,
              (QStringList{QStringLiteral("Tuition Fee|%1|250000|16667").arg(school.tuition),
                           QStringLiteral("Admission Fee|%1|500000|33333").arg(school.admission)}));
    // One concession row is kept per line it touches. The manual concession is recorded on both
    // lines, while the other student's sibling discount of 25000 falls wholly on the tuition line.
    EXPECT_EQ(
        column(QStringLiteral(
            "SELECT i.description || '|' || cc.concession_id || '|' || cc.source || '|' ||"
            " cc.reason || '|' || cc.amount FROM challan_concessions cc"
            " JOIN challan_items i ON i.id = cc.challan_item_id ORDER BY cc.id;")),
        (QStringList{
            QStringLiteral("Tuition Fee|%1|manual|Hardship|16667").arg(school.bilalHardship),
            QStringLiteral("Admission Fee|%1|manual|Hardship|33333").arg(school.bilalHardship),
            QStringLiteral("Tuition Fee|%1|sibling|Sibling discount, 2nd child|25000")
                .arg(school.hinaSibling),
        }));
    EXPECT_FALSE(school.database().inTransaction());
}

TEST_F(ChallanBillingTest, AMonthBeforeTheAdmissionIsSkippedAndOneTimeFeesWaitForTheFirst) {
    // Sara was admitted on 20 May 2025.
    const ChallanDraft april = school.preview(2025, 4, AppSettings(), {school.sara}).constFirst();
    // A month before the admission date is skipped with no lines at all, not billed at zero.
    EXPECT_EQ(april.skipReason, QStringLiteral("Not yet admitted"));
    EXPECT_TRUE(april.items.isEmpty());
    EXPECT_EQ(school.bill(2025, 4), 3);
    // column() returns text, so the count comes back as "0".
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM challans WHERE student_id = %1;")
                         .arg(school.sara)),
              QStringList{"0"});

    // May bills four challans: the three April students plus the newly admitted one. Her first
    // challan also carries the one-time heads, Admission and Exam, after the monthly ones.
    ASSERT_EQ(school.bill(2025, 5), 4);
    EXPECT_EQ(column(QStringLiteral("SELECT i.description FROM challan_items i JOIN challans c"
                                    " ON c.id = i.challan_id WHERE c.student_id = %1"
                                    " ORDER BY i.id;")
                         .arg(school.sara)),
              (QStringList{"Tuition Fee", "Computer Fee", "Admission Fee", "Exam Fee"}));
}

TEST_F(ChallanBillingTest, CommittingTheSameMonthAgainAddsNothing) {
    // These drafts are made before the month is billed. They are kept to be committed again once
    // the month already has challans.
    const QList<ChallanDraft> stale = school.preview(2025, 4);
    ASSERT_EQ(school.challans().commit(stale, AppSettings()), 3);
    const QList<qint64> written = feeRowCounts();

    QStringList reasons;
    // A fresh preview now gives the three billed students the already-billed reason, so bill finds
    // nothing to write and returns 0.
    for (const ChallanDraft& draft : school.preview(2025, 4)) {
        reasons << draft.skipReason.value_or(QString());
    }
    EXPECT_EQ(
        reasons,
        (QStringList{"Already has a challan for this month", "Not yet admitted",
                     "Already has a challan for this month", "Already has a challan for this month",
                     "Inactive, not billed", "No fees set for their class"}));
    EXPECT_EQ(school.bill(2025, 4), 0);
    EXPECT_EQ(feeRowCounts(), written);

    // Drafts made before the month was billed are refused whole by the one-challan-a-month
    // rule.
    const QString message = refusal([&] { school.challans().commit(stale, AppSettings()); });
    EXPECT_TRUE(message.startsWith(QStringLiteral("Could not generate challans: ")))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("UNIQUE"))) << message.toStdString();
    EXPECT_EQ(feeRowCounts(), written);
    EXPECT_FALSE(school.database().inTransaction());
}

TEST_F(ChallanBillingTest, NumbersContinueAfterTheMonthAndNeverReuseACancelledOne) {
    // Only two students are billed, taking QV-2504-0001 and QV-2504-0002.
    ASSERT_EQ(school.bill(2025, 4, AppSettings(), {school.ali, school.bilal}), 2);
    // Bilal's challan is cancelled: its row goes, its number stays in the log.
    const Challan bilal = school.challanOf(school.bilal, 2025, 4);
    // The challan row is deleted directly. Its number now lives only in the 'cancelled' entry of
    // the adjustments log.
    school.database().execute(QStringLiteral("DELETE FROM challans WHERE id = ?;"), bilal.id);
    school.database().execute(
        QStringLiteral(
            "INSERT INTO challan_adjustments (kind, challan_no, student_id, student_name, gr_no,"
            " class_name, period_year, period_month, amount, detail, reason, done_by, done_at)"
            " VALUES ('cancelled', 'QV-2504-0002', ?, 'Bilal Ahmed', '103', 'Two - A', 2025, 4,"
            " 700000, '[]', 'Billed by mistake', 'Nadia', '2025-04-05T10:00:00.000');"),
        school.bilal);
    // A written-off number is no cancellation and holds no number free.
    school.database().execute(
        QStringLiteral(
            "INSERT INTO challan_adjustments (kind, challan_no, student_id, student_name, gr_no,"
            " class_name, period_year, period_month, amount, detail, reason, done_by, done_at)"
            " VALUES ('written_off', 'QV-2504-0004', ?, 'Ali Raza', '101', 'One - A', 2025, 4,"
            " 100, '[]', 'Left', 'Nadia', '2025-04-05T10:00:00.000');"),
        school.ali);

    // The student whose challan was deleted and the one not yet billed get the next two numbers.
    // The highest number held is 0002, live or cancelled, so they get 0003 and 0004. The
    // written-off 0004 does not reserve its number, so 0004 is still given.
    ASSERT_EQ(school.bill(2025, 4), 2);
    EXPECT_EQ(column(QStringLiteral("SELECT challan_no FROM challans ORDER BY id;")),
              (QStringList{"QV-2504-0001", "QV-2504-0003", "QV-2504-0004"}));
    EXPECT_EQ(school.challanOf(school.bilal, 2025, 4).challanNo, QStringLiteral("QV-2504-0003"));

    // May starts again from 0001.
    ASSERT_EQ(school.bill(2025, 5, AppSettings(), {school.ali}), 1);
    EXPECT_EQ(school.challanOf(school.ali, 2025, 5).challanNo, QStringLiteral("QV-2505-0001"));
}

TEST_F(ChallanBillingTest, AFormatWithoutTheMonthStillNeverRepeatsANumber) {
    // F-{seq} carries no month, so the sequence runs across months. April takes F-0001 to F-0003
    // and May continues at F-0004.
    ASSERT_EQ(school.bill(2025, 4, withFormat(QStringLiteral("F-{seq}"))), 3);
    ASSERT_EQ(school.bill(2025, 5, withFormat(QStringLiteral("F-{seq}")), {school.ali}), 1);
    EXPECT_EQ(school.challanOf(school.ali, 2025, 5).challanNo, QStringLiteral("F-0004"));
}

TEST_F(ChallanBillingTest, AFormatWithoutSequenceIsRefusedBeforeAnythingIsWritten) {
    const QString message =
        refusal([&] { school.bill(2025, 4, withFormat(QStringLiteral("QV-{yy}{mm}"))); });
    EXPECT_EQ(message, ChallanRepository::formatWithoutSequenceMessage());
    EXPECT_EQ(message, QStringLiteral("The challan number format has no {seq}, so every challan "
                                      "of a month would get the same number. Add {seq} to the "
                                      "format in Settings, then generate again."));
    EXPECT_EQ(feeRowCounts(), (QList<qint64>{0, 0, 0, 0, 0}));
    // A run with nothing to bill has nothing to number.
    EXPECT_EQ(school.challans().commit({}, withFormat(QStringLiteral("X"))), 0);
}

TEST_F(ChallanBillingTest, AFailureHalfwayLeavesNoRowAndNoOpenTransaction) {
    // An advance is recorded first, so the failed run would also have written draw-down payments.
    // Those must be rolled back too.
    school.advance(school.ali, rupees(1000), QDate(2025, 3, 25), QStringLiteral("R-2503-0001"));
    // The trigger aborts the first challan_items insert made once three challans exist, which is
    // partway through the third challan.
    school.database().execute(
        QStringLiteral("CREATE TRIGGER broken BEFORE INSERT ON challan_items"
                       " WHEN (SELECT COUNT(*) FROM challans) >= 3"
                       " BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END;"));
    // The trigger's text follows the fixed prefix. All five fee tables stay empty and no
    // transaction is left open.
    EXPECT_EQ(refusal([&] { school.bill(2025, 4); }),
              QStringLiteral("Could not generate challans: disk I/O error"));
    EXPECT_EQ(feeRowCounts(), (QList<qint64>{0, 0, 0, 0, 0}));
    EXPECT_FALSE(school.database().inTransaction());

    school.database().execute(QStringLiteral("DROP TRIGGER broken;"));
    // After the trigger is gone, numbering starts again at 0001, so the numbers of the rolled-back
    // run were not used up.
    EXPECT_EQ(school.bill(2025, 4), 3);
    EXPECT_EQ(school.challanOf(school.ali, 2025, 4).challanNo, QStringLiteral("QV-2504-0001"));
}

TEST_F(ChallanBillingTest, ArrearsCarryOnlyUnpaidEarlierBalancesAndOnlyWhenAsked) {
    ASSERT_EQ(school.bill(2025, 4, AppSettings(), {school.ali}), 1);
    ASSERT_EQ(school.bill(2025, 5, AppSettings(), {school.ali}), 1);
    // April left Rs. 1,500 unpaid; May was overpaid by Rs. 200, which lowers nothing.
    school.pay(school.challanOf(school.ali, 2025, 4).id, rupees(6300), QDate(2025, 4, 8));
    school.pay(school.challanOf(school.ali, 2025, 5).id, rupees(3700), QDate(2025, 5, 8));
    // Arrears add up the unpaid balances of months strictly before the one asked. June and any
    // later month give 1500, May's overpayment does not lower it, and April has no earlier month,
    // so it gives 0.
    EXPECT_EQ(school.challans().arrearsFor(school.ali, 2025, 6), rupees(1500));
    EXPECT_EQ(school.challans().arrearsFor(school.ali, 2025, 5), rupees(1500));
    EXPECT_EQ(school.challans().arrearsFor(school.ali, 2025, 4), Money());
    EXPECT_EQ(school.challans().arrearsFor(school.ali, 2026, 1), rupees(1500));

    const ChallanDraft june = school.preview(2025, 6, AppSettings(), {school.ali}).constFirst();
    EXPECT_EQ(june.arrears, rupees(1500));
    // totalDue adds the arrears to the month's own Rs. 2,500 charge, giving Rs. 4,000 to print.
    EXPECT_EQ(june.totalDue(), rupees(2500 + 1500));
    const AppSettings noArrears = AppSettings().copyWith({.arrearsCarryForward = false});
    EXPECT_EQ(school.preview(2025, 6, noArrears, {school.ali}).constFirst().arrears, Money());

    // Arrears are printed, never owed twice.
    ASSERT_EQ(school.challans().commit({june}, AppSettings()), 1);
    const Challan written = school.challanOf(school.ali, 2025, 6);
    EXPECT_EQ(written.arrears, rupees(1500));
    EXPECT_EQ(written.netPayable, rupees(2500));
    // Periods are "year-month" with no zero padding.
    EXPECT_EQ(school.challans().billedPeriods(school.ali),
              (QSet<QString>{"2025-4", "2025-5", "2025-6"}));
}

TEST_F(ChallanBillingTest, AnAdvanceIsDrawnOnTheNewChallanFromTheDayItWasReceived) {
    // The advance keeps its date, method and receipt number. The draw-down payment below copies
    // all three, with the credit id linking the two.
    const qint64 credit = school.advance(school.ali, rupees(3000), QDate(2025, 3, 25),
                                         QStringLiteral("R-2503-0007"), QStringLiteral("cheque"));
    ASSERT_EQ(school.bill(2025, 5, AppSettings(), {school.ali}), 1);
    const Challan may = school.challanOf(school.ali, 2025, 5);
    EXPECT_EQ(drawnPayments(may.id),
              QStringList{QStringLiteral("300000|2025-03-25|cheque|R-2503-0007|%1").arg(credit)});
    // The Rs. 3,000 advance is allocated to the lines in line order until it runs out: 2000 + 500
    // + 500 = 3000.
    EXPECT_EQ(allocations(may.id),
              (QStringList{"Tuition Fee:200000", "Computer Fee:50000", "Exam Fee:50000"}));
    EXPECT_EQ(may.paid, rupees(3000));
    EXPECT_EQ(school.challans().advanceBalanceFor(school.ali), Money());

    // Rs. 3,000 against a challan of Rs. 2,500 leaves Rs. 500 for the next month.
    const qint64 second = school.advance(school.bilal, rupees(3000), QDate(2025, 6, 20),
                                         QStringLiteral("R-2506-0002"));
    ASSERT_EQ(school.bill(2025, 7, AppSettings(), {school.bilal}), 1);
    EXPECT_EQ(drawnPayments(school.challanOf(school.bilal, 2025, 7).id),
              QStringList{QStringLiteral("250000|2025-06-20|cash|R-2506-0002|%1").arg(second)});
    // Rs. 3,000 - Rs. 2,500 drawn leaves Rs. 500 as the remaining advance.
    EXPECT_EQ(school.challans().advanceBalanceFor(school.bilal), rupees(500));
}

TEST_F(ChallanBillingTest, OlderCreditsAndOlderChallansGoFirst) {
    ASSERT_EQ(school.bill(2025, 4, AppSettings(), {school.ali}), 1);
    // Both advances arrive after April is billed. The next run draws them onto the open April
    // challan as well as the new May one.
    const qint64 older =
        school.advance(school.ali, rupees(5000), QDate(2025, 4, 2), QStringLiteral("R-A"));
    const qint64 newer =
        school.advance(school.ali, rupees(8000), QDate(2025, 4, 20), QStringLiteral("R-B"));
    ASSERT_EQ(school.bill(2025, 5, AppSettings(), {school.ali}), 1);

    const Challan april = school.challanOf(school.ali, 2025, 4);
    const Challan may = school.challanOf(school.ali, 2025, 5);
    // The older credit goes first and the older challan is filled first. April's 7800 takes all
    // 5000 of the older credit and 2800 of the newer one. May's 3500 then comes from the newer
    // credit, leaving 8000 - 2800 - 3500 = 1700.
    EXPECT_EQ(drawnPayments(april.id),
              (QStringList{QStringLiteral("500000|2025-04-02|cash|R-A|%1").arg(older),
                           QStringLiteral("280000|2025-04-20|cash|R-B|%1").arg(newer)}));
    EXPECT_EQ(drawnPayments(may.id),
              QStringList{QStringLiteral("350000|2025-04-20|cash|R-B|%1").arg(newer)});
    EXPECT_EQ(april.balance(), Money());
    EXPECT_EQ(may.balance(), Money());
    EXPECT_EQ(school.challans().advanceBalanceFor(school.ali), rupees(1700));
}

TEST_F(ChallanBillingTest, ADrawnPaymentIsNeverMoreThanItsLinesTake) {
    ASSERT_EQ(school.bill(2025, 4, AppSettings(), {school.ali}), 1);
    const Challan april = school.challanOf(school.ali, 2025, 4);
    // The admission fee was taken off the line without the challan's totals following:
    // the challan still asks Rs. 7,800 while its lines hold Rs. 2,800.
    school.database().execute(QStringLiteral("UPDATE challan_items SET concession = amount"
                                             " WHERE challan_id = ? AND description ="
                                             " 'Admission Fee';"),
                              april.id);
    const qint64 credit =
        school.advance(school.ali, rupees(10000), QDate(2025, 4, 20), QStringLiteral("R-C"));
    ASSERT_EQ(school.bill(2025, 5, AppSettings(), {school.ali}), 1);

    // The draw-down is capped by what the lines can take, 2000 + 500 + 300 = 2800, not by the
    // challan's stale total of 7800.
    EXPECT_EQ(drawnPayments(april.id),
              QStringList{QStringLiteral("280000|2025-04-20|cash|R-C|%1").arg(credit)});
    EXPECT_EQ(allocations(april.id),
              (QStringList{"Tuition Fee:200000", "Computer Fee:50000", "Sports Fee:30000"}));
    // No payment amount differs from the sum of its allocations.
    EXPECT_EQ(column(QStringLiteral(
                  "SELECT COUNT(*) FROM payments p WHERE p.amount <>"
                  " (SELECT SUM(a.amount) FROM payment_allocations a WHERE a.payment_id = p.id);")),
              QStringList{"0"});
    // Of the Rs. 10,000 advance, April drew Rs. 2,800 and May Rs. 3,500.
    EXPECT_EQ(school.challans().advanceBalanceFor(school.ali), rupees(10000 - 2800 - 3500));
}

TEST_F(ChallanBillingTest, BillingAheadMonthByMonthDrawsAfterEachMonth) {
    school.advance(school.hina, rupees(5000), QDate(2025, 4, 1), QStringLiteral("R-H"));
    int written = 0;
    // Each month is previewed and committed one draft at a time. Each commit draws the advance
    // before the next month is previewed.
    for (const int month : {4, 5, 6}) {
        for (const ChallanDraft& draft :
             school.preview(2025, month, AppSettings(), {school.hina})) {
            if (draft.isBillable()) {
                written += school.challans().commit({draft}, AppSettings());
            }
        }
    }
    EXPECT_EQ(written, 3);
    // April (Rs. 7,250) takes the whole advance; nothing is left for May and June.
    EXPECT_EQ(school.challanOf(school.hina, 2025, 4).paid, rupees(5000));
    EXPECT_EQ(school.challanOf(school.hina, 2025, 5).paid, Money());
    // Only this student is billed in June, so June's sequence starts at 0001.
    EXPECT_EQ(school.challanOf(school.hina, 2025, 6).challanNo, QStringLiteral("QV-2506-0001"));
}

// An archived session's records are kept whole in its archive, which is never written into:
// a challan written in it now would be a part of the session the archive lacks. No run writes
// a challan in it, whatever its active flag says, also for a month its archive did not bill.
TEST(ChallanBillingArchiveTest, NoChallanIsWrittenInAnArchivedSession) {
    testing::ArchivedSchool school;
    const Session current = school.session;
    for (const Session& session : school.academics().sessions()) {
        // The archived older session is switched back on and made current, so the runs below
        // target it.
        if (session.id == school.olderSession) {
            // Switched back on by hand, as the sessions card can.
            school.session = session.copyWith({.isActive = true});
            school.academics().upsertSession(school.session);
        }
    }
    ASSERT_EQ(school.session.id, school.olderSession);
    // Collects every challan number in id order, so any write at all into the challans table would
    // show as a change.
    const auto numbers = [&] {
        QStringList all;
        Statement rows = school.database().prepare(
            QStringLiteral("SELECT challan_no FROM challans ORDER BY id;"));
        while (rows.step()) {
            all << rows.text(0);
        }
        return all;
    };
    const QStringList before = numbers();

    // Months the archive holds no challan of, which the live data offers as unbilled.
    for (const int month : {2, 1}) {
        ASSERT_FALSE(school.preview(2025, month, AppSettings(), {school.bilal})
                         .constFirst()
                         .skipReason.has_value());
        EXPECT_EQ(refusal([&] { school.bill(2025, month); }),
                  QStringLiteral("The session 2024-25 is archived, so no challan can be written "
                                 "in it."))
            << month;
    }
    EXPECT_EQ(numbers(), before);
    EXPECT_EQ(school.database().scalar(
                  QStringLiteral("SELECT COUNT(*) FROM challans WHERE session_id = ?;"),
                  school.olderSession),
              0);
    // The live session bills as before.
    school.session = current;
    EXPECT_EQ(school.bill(2025, 6, AppSettings(), {school.ali}), 1);
}

// Session 2024-25 billed March 2025 and Ali and Bilal paid it; then it was archived, and its
// challans left the live data. A run under 2025-26 whose year box is set one short offers
// March 2025 again: each student's month the archive billed counts as billed, and drafts built
// before the archive took it are refused at the commit, so no family pays a month twice.
TEST(ChallanBillingArchiveTest, AMonthAnArchiveBilledIsNeverBilledAgain) {
    testing::ArchivedSchool school;
    // The preview reads the archive, so students the archive billed for March get the same reason
    // as a live challan, and bill writes nothing.
    const QList<ChallanDraft> drafts = school.preview(2025, 3);
    for (const qint64 billed : {school.ali, school.bilal}) {
        const auto draft = std::find_if(drafts.cbegin(), drafts.cend(), [&](const auto& one) {
            return one.student.id() == billed;
        });
        ASSERT_NE(draft, drafts.cend());
        EXPECT_EQ(draft->skipReason, QStringLiteral("Already has a challan for this month"));
    }
    EXPECT_EQ(school.bill(2025, 3), 0);

    // Clearing billedPeriods builds a draft as if it were made before the archive took the month.
    // Only the commit's own archive check is left to refuse it.
    ChallanBuilder::Request stale = school.requestFor(school.student(school.ali), 2025, 3);
    stale.billedPeriods.clear();
    EXPECT_EQ(refusal([&] {
                  school.challans().commit({ChallanBuilder::build(stale)}, AppSettings());
              }),
              QStringLiteral("March 2025 of Ali Raza is billed already in the archive of the "
                             "session 2024-25, so it cannot be billed again."));
    EXPECT_EQ(school.database().scalar(
                  QStringLiteral("SELECT COUNT(*) FROM challans WHERE period_month = 3;")),
              0);
}

// An archive recorded before the live data kept its challans, whose file has not been read
// since, may have billed a month for any student there was then: never read at all, any month
// up to the day it was made (here 31 March 2025), with the numbers of those days; read for its
// numbers already, the months those numbers name. Such a month is refused, naming the file to
// put back, rather than billed and numbered blind; any other month is billed as ever.
TEST(ChallanBillingArchiveTest, AMonthAnArchiveNotYetReadMayHaveBilledIsNotBilled) {
    // Each case pairs what was forgotten of the archive with a month and a format. An empty held
    // means the month is expected to bill both students.
    struct Case {
        const char* what;
        testing::Forgotten forgotten;
        int month;
        const char* format;
        // What the archive may hold; empty where the month is billed.
        QString held;
    };
    // The archive was made on 31 March 2025. When it was never read, any month up to that date may
    // be billed in it, and a year format also shares the archive's 2025 numbers, so even April is
    // refused. A month-based format in April is new ground and bills. When it was read for its
    // numbers, only the months those numbers name are refused.
    const Case cases[] = {
        {"never read, a month it may have billed", testing::Forgotten::everything, 3,
         "QV-{yy}{mm}-{seq}", QStringLiteral("challans of that month")},
        {"never read, a year of numbers it may hold", testing::Forgotten::everything, 4,
         "CH-{yyyy}-{seq}", QStringLiteral("the challan numbers its challans would be given")},
        {"never read, a month after it was made", testing::Forgotten::everything, 4,
         "QV-{yy}{mm}-{seq}", {}},
        {"read for its numbers, a month it billed", testing::Forgotten::challans, 3,
         "QV-{yy}{mm}-{seq}", QStringLiteral("challans of that month")},
        {"read for its numbers, a month it did not bill", testing::Forgotten::challans, 4,
         "CH-{yyyy}-{seq}", {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        testing::FixtureSchool school;
        const testing::FixtureSchool::OlderSession older = school.addOlderSession();
        const ArchivedSession archived = school.archive(older.id);
        // Each case runs on a new school, so the forgetting of one case cannot leak into the next.
        testing::forgetArchiveContents(school.database(), archived,
                                       QStringLiteral("2025-03-31T18:00:00.000"), test.forgotten);
        const AppSettings settings = withFormat(QString::fromUtf8(test.format));
        const QList<qint64> students{school.ali, school.bilal};
        // The refusal begins with the month as Fmt::monthYear writes it, and it names the archive
        // file with native separators.
        const QString month = Fmt::monthYear(QDate(2025, test.month, 1));
        if (test.held.isEmpty()) {
            EXPECT_EQ(school.bill(2025, test.month, settings, students), 2);
            continue;
        }
        const QString sentence =
            month +
            QStringLiteral(" cannot be billed yet: the archive of the session 2024-25 may hold %1, "
                           "and its file %2 has not been read. Put that file back in the "
                           "program's folder, from a backup if need be, then close and reopen "
                           "Nivora.")
                .arg(test.held, QDir::toNativeSeparators(archived.filePath));
        // Preview and commit both refuse with the same sentence, and no challan is written by
        // either.
        EXPECT_EQ(refusal([&] { school.preview(2025, test.month, settings, students); }),
                  sentence);
        ChallanBuilder::Request request =
            school.requestFor(school.student(school.ali), 2025, test.month);
        EXPECT_EQ(refusal([&] {
                      school.challans().commit({ChallanBuilder::build(request)}, settings);
                  }),
                  sentence);
        EXPECT_EQ(school.database().scalar(QStringLiteral("SELECT COUNT(*) FROM challans;")), 0);
    }
}

// The challan numbers of a month are one sequence over every session and wing. Archiving the
// Boys' 2025-26 takes its challans out of the live data, yet a girl admitted late and billed
// for March 2026 must get a number none of them holds: also when a cancelled Boys' challan,
// whose number stays taken, left a hole among them, and under a format that numbers a whole
// year, or every challan, as one sequence.
TEST(ChallanBillingArchiveTest, NoNumberAnArchiveHoldsIsGivenAgain) {
    struct Case {
        const char* format;
        QList<int> boysMonths;
        bool boyCancelled;
        bool girlBilledBefore;
        QStringList archived;
        QString late;
    };
    // Tracing the first case: the two boys take QV-2603-0001 and 0002, then a girl takes 0003.
    // Archiving removes the boys' two numbers from the live data, yet the late girl still gets
    // 0004. In the second case the cancelled 0001 stays in the adjustments log and the archive
    // holds 0002, so the late girl gets 0003. In the year and global formats, February and March
    // take 0001 to 0004, the girl 0005 and the late girl 0006.
    const Case cases[] = {
        {"QV-{yy}{mm}-{seq}", {3}, false, true, {"QV-2603-0001", "QV-2603-0002"}, "QV-2603-0004"},
        {"QV-{yy}{mm}-{seq}", {3}, true, false, {"QV-2603-0002"}, "QV-2603-0003"},
        {"CH-{yyyy}-{seq}",
         {2, 3},
         false,
         true,
         {"CH-2026-0001", "CH-2026-0002", "CH-2026-0003", "CH-2026-0004"},
         "CH-2026-0006"},
        {"CH-{seq}", {2, 3}, false, true, {"CH-0001", "CH-0002", "CH-0003", "CH-0004"}, "CH-0006"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(::testing::Message()
                     << test.format << (test.boyCancelled ? " cancelled" : ""));
        testing::FixtureSchool school;
        const AppSettings settings = withFormat(QString::fromUtf8(test.format));
        // The current session becomes the Boys' wing, and a second session with the same dates
        // becomes the Girls' wing, so both share one March 2026.
        Session boys = school.session;
        boys.wing = QStringLiteral("Boys");
        school.academics().upsertSession(boys);
        Session girls =
            school.addSession(QStringLiteral("2025-26"), QDate(2025, 4, 1), QDate(2026, 3, 31));
        girls.wing = QStringLiteral("Girls");
        school.academics().upsertSession(girls);
        // The girls' class has only a tuition fee of Rs. 3,000, so each girl is billable.
        const qint64 girlsOne = school.addClass(QStringLiteral("One"), QString(), *girls.id);
        school.academics().saveFeeGrid({{girlsOne, {{school.tuition, rupees(3000)}}}});
        const auto admit = [&](const QString& grNo, const QString& name) {
            return school.students().save(
                Student(Student::Fields{.grNo = grNo,
                                        .fullName = name,
                                        .fatherName = QStringLiteral("Father of ") + name,
                                        .classId = girlsOne,
                                        .admissionDate = QDate(2025, 4, 1)}));
        };

        // The clock is set inside the session for billing. Later it moves to 2 April 2026, past
        // the session's end, before the archive is made.
        school.clock().setNow(QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
        const QList<qint64> boysBilled{school.ali, school.bilal};
        for (const int month : test.boysMonths) {
            ASSERT_EQ(school.bill(2026, month, settings, boysBilled), 2);
        }
        if (test.boyCancelled) {
            // The cancelled boy's challan has no row left, so forStudentPeriod gives nothing for
            // it below and only the remaining challans are paid.
            school.challans().cancelChallan(school.challanOf(school.ali, 2026, 3).id,
                                            QStringLiteral("Left before March"), school.approval());
        }
        for (const int month : test.boysMonths) {
            for (const qint64 boy : boysBilled) {
                if (const std::optional<Challan> owing =
                        school.challans().forStudentPeriod(boy, 2026, month)) {
                    // Each remaining boys' challan is paid by its full balance, so none is left
                    // owing before the Boys' session is archived.
                    school.pay(owing->id, owing->balance(), QDate(2026, 3, 8));
                }
            }
        }
        // The current session becomes the Girls' one, so the later runs write into that session
        // rather than the archived one.
        school.session = girls;
        if (test.girlBilledBefore) {
            ASSERT_EQ(school.bill(2026, 3, settings, {admit("G-1", "Sana Iqbal")}), 1);
        }
        school.clock().setNow(QDateTime(QDate(2026, 4, 2), QTime(10, 0)));
        const ArchivedSession archived = school.archive(*boys.id);

        const qint64 late = admit(QStringLiteral("G-2"), QStringLiteral("Mariam Aslam"));
        ASSERT_EQ(school.bill(2026, 3, settings, {late}), 1);

        // The archive file is opened read-only to check which numbers it holds.
        Database file = Database::open(archived.filePath, Database::OpenMode::ReadOnly);
        EXPECT_EQ(testing::queryRows(file, QStringLiteral("SELECT challan_no FROM challans"
                                                          " ORDER BY challan_no;")),
                  test.archived);
        EXPECT_EQ(
            testing::queryRows(school.database(), QStringLiteral("SELECT challan_no FROM challans"
                                                                 " WHERE student_id = %1;")
                                                      .arg(late)),
            QStringList{test.late});
        // Every number given, live, cancelled or archived, is held once.
        QStringList held =
            testing::queryRows(school.database(),
                               QStringLiteral("SELECT challan_no FROM challans UNION ALL"
                                              " SELECT challan_no FROM challan_adjustments;")) +
            test.archived;
        const qsizetype numbers = held.size();
        held.removeDuplicates();
        EXPECT_EQ(held.size(), numbers);
    }
}

}  // namespace
}  // namespace nivora
