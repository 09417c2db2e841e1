/*
 * Tests BillAheadDialogModel, which lists the months of the session a student has no live challan
 * for and bills them one month at a time. Each test gets its model through opened(), which builds
 * it from the scope's core and fee providers and the desk's student record and calls load() before
 * anything is read. shown() flattens each draft to text and billedMonths() reads the challans
 * table directly, so a test can compare what the dialog offers with what was stored. The
 * constructor counts change signals from the challan list provider, which lets tests check how
 * often the fee screens are told to refresh.
 */
#include "features/fees/data/bill_ahead_dialog_model.h"

#include "app/app_scope.h"
#include "core/core_providers.h"
#include "core/database/database.h"
#include "features/fees/data/fee_providers.h"
#include "features/fees/domain/fee_write_exception.h"
#include "support/fee_desk.h"
#include "support/fee_invariants.h"
#include "support/refusal.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace nivora {
namespace {

using testing::FeeDesk;
using testing::FeeInvariants;
using testing::rupees;

// The session runs April 2025 to March 2026; May is billed for everyone.
class BillAheadDialogModelTest : public ::testing::Test {
protected:
    BillAheadDialogModelTest() {
        // The connection is made once per fixture, before any model exists, so refreshes counts
        // every signal of a test: an eleven-month bill() still raises it by only one.
        QObject::connect(&scope.fees().challanListProvider, &ProviderBase::changed,
                         [this] { ++refreshes; });
    }

    // load() runs before the model is returned, so each test reads drafts, title and texts from a
    // loaded model built on the student as the desk has them at that moment.
    BillAheadDialogModel opened(qint64 studentId) {
        BillAheadDialogModel model(scope.core(), scope.fees(), desk.student(studentId));
        model.load();
        return model;
    }
    // "month|lines|amount" per listed month.
    static QStringList shown(const BillAheadDialogModel& model) {
        QStringList months;
        // Iterates the drafts in the model's own order, so an index into the result is an index
        // into drafts().
        for (const ChallanDraft& draft : model.drafts()) {
            months << QStringList{BillAheadDialogModel::monthLabel(draft),
                                  BillAheadDialogModel::linesText(draft),
                                  draft.netPayable().format()}
                          .join(QLatin1Char('|'));
        }
        return months;
    }
    // The months the student has a challan for, as "yyyy-M".
    QStringList billedMonths(qint64 studentId) {
        // SQLite's || joins the numbers without padding, so May 2025 reads "2025-5"; sorting by
        // year then month makes constFirst(), constLast() and mid() index months in calendar
        // order.
        return desk.rows(QStringLiteral("SELECT period_year || '-' || period_month FROM challans"
                                        " WHERE student_id = %1 ORDER BY period_year,"
                                        " period_month;")
                             .arg(studentId));
    }

    FeeDesk desk;
    // Declared after desk, so desk is fully built before its database, folder and clock are handed
    // to the scope.
    AppScope scope{desk.database(), desk.folder(), desk.clock()};
    int refreshes = 0;
};

TEST_F(BillAheadDialogModelTest, EveryUnbilledMonthIsListedAndBilledOneByOne) {
    // Ali already has May's challan, so eleven of the twelve session months are offered.
    BillAheadDialogModel model = opened(desk.ali);
    EXPECT_EQ(model.title(), QStringLiteral("Bill the rest of the session for Ali Raza"));
    // April, before the current month and never billed, is listed too.
    const QStringList months = shown(model);
    ASSERT_EQ(months.size(), 11);
    EXPECT_EQ(months.at(0), QStringLiteral("Apr 2025|Tuition Fee, Computer Fee, Admission Fee, "
                                           "Sports Fee|Rs. 7,800/-"));
    EXPECT_EQ(months.at(1), QStringLiteral("Jun 2025|Tuition Fee, Computer Fee|Rs. 2,500/-"));
    EXPECT_EQ(months.at(10), QStringLiteral("Mar 2026|Tuition Fee, Computer Fee|Rs. 2,500/-"));
    EXPECT_EQ(model.total(), rupees(33100));
    EXPECT_EQ(BillAheadDialogModel::monthsText(11), QStringLiteral("11 months"));
    EXPECT_EQ(BillAheadDialogModel::monthsText(1), QStringLiteral("1 month"));
    EXPECT_EQ(model.billLabel(), QStringLiteral("Bill 11 months"));

    // bill() returns how many months it stored; the drafts then empty, and the table holds the
    // eleven new challans plus May.
    EXPECT_EQ(model.bill(), 11);
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(model.drafts().isEmpty());
    EXPECT_EQ(billedMonths(desk.ali).size(), 12);
    FeeInvariants::expectHeld(desk.database());

    // A fresh model reads the database again, so its empty list shows the months were stored and
    // not only dropped from the first model.
    BillAheadDialogModel again = opened(desk.ali);
    EXPECT_TRUE(again.drafts().isEmpty());
    EXPECT_EQ(again.nothingToBillText(),
              QStringLiteral("Every month of this session is already billed."));
}

TEST_F(BillAheadDialogModelTest, OnlyMonthsFromTheAdmissionAreOfferedAndACancelledOneIsMarked) {
    // Sara was admitted on 20 May and has May's challan: June is her first month to bill.
    BillAheadDialogModel sara = opened(desk.sara);
    // June to March is ten months; nothing before the admission month is offered.
    ASSERT_EQ(sara.drafts().size(), 10);
    EXPECT_EQ(BillAheadDialogModel::monthLabel(sara.drafts().constFirst()),
              QStringLiteral("Jun 2025"));
    EXPECT_EQ(sara.bill(), 10);
    EXPECT_EQ(billedMonths(desk.sara).constFirst(), QStringLiteral("2025-5"));
    EXPECT_EQ(opened(desk.sara).nothingToBillText(),
              QStringLiteral("Every month of this session is already billed."));

    // Ali's May challan is cancelled: May is listed again, with its cancellation.
    desk.challans().cancelChallan(desk.may(desk.ali).id, QStringLiteral("Billed twice"),
                                  desk.approval());
    BillAheadDialogModel ali = opened(desk.ali);
    const QStringList months = shown(ali);
    ASSERT_EQ(months.size(), 12);
    EXPECT_EQ(months.at(1), QStringLiteral("May 2025|Tuition Fee, Computer Fee, Exam Fee|"
                                           "Rs. 3,500/-"));
    EXPECT_EQ(ali.drafts().at(1).cancelled,
              QStringLiteral("Cancelled on 15/05/2025: Billed twice"));
    // April was never billed, so it carries no cancellation note.
    EXPECT_EQ(ali.drafts().at(0).cancelled, std::nullopt);
}

TEST_F(BillAheadDialogModelTest, AFailurePartWayKeepsWhatWasStoredAndARetryGoesOnFromIt) {
    // Bills April and June to December directly; with May already billed, only January, February
    // and March 2026 remain.
    for (const int month : {4, 6, 7, 8, 9, 10, 11, 12}) {
        desk.bill(2025, month, AppSettings(), {desk.ali});
    }
    BillAheadDialogModel model = opened(desk.ali);
    EXPECT_EQ(model.billLabel(), QStringLiteral("Bill 3 months"));
    EXPECT_EQ(model.storedText(), std::nullopt);
    // The trigger aborts only inserts for month 2, so January is written and the run stops at
    // February with the trigger's message.
    desk.database().execute(
        QStringLiteral("CREATE TEMP TRIGGER refuse_february BEFORE INSERT ON challans"
                       " WHEN NEW.period_month = 2 BEGIN SELECT RAISE(ABORT, 'disk full'); END;"));

    // The exception leaves bill(); the January row stays, so each month is stored on its own and
    // not rolled back with the failure.
    EXPECT_EQ(testing::refusalOf<FeeWriteException>([&] { model.bill(); }),
              QStringLiteral("Could not generate challans: disk full"));
    // January is stored and leaves the list; the fee screens read it.
    EXPECT_EQ(model.billed(), 1);
    // The refresh is still signalled once, though bill() threw, so the fee screens read the stored
    // January.
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(billedMonths(desk.ali).constLast(), QStringLiteral("2026-1"));
    EXPECT_EQ(shown(model), (QStringList{"Feb 2026|Tuition Fee, Computer Fee|Rs. 2,500/-",
                                         "Mar 2026|Tuition Fee, Computer Fee|Rs. 2,500/-"}));
    EXPECT_EQ(model.billLabel(), QStringLiteral("Bill 2 months"));
    EXPECT_EQ(model.storedText(), QStringLiteral("1 month billed before the failure. The months "
                                                 "below are not billed yet."));
    FeeInvariants::expectHeld(desk.database());

    desk.database().execute(QStringLiteral("DROP TRIGGER refuse_february;"));
    // With the trigger gone the retry stores February and March, yet returns 3: the count includes
    // the one month the failed run stored (1 + 2).
    EXPECT_EQ(model.bill(), 3);
    EXPECT_EQ(refreshes, 2);
    // Nine months of 2025 (April to December) come first, so index 9 onward is 2026.
    EXPECT_EQ(billedMonths(desk.ali).mid(9), (QStringList{"2026-1", "2026-2", "2026-3"}));
    FeeInvariants::expectHeld(desk.database());
}

TEST_F(BillAheadDialogModelTest, NothingToBillSaysWhy) {
    struct Case {
        const char* name;
        qint64 student;
        QString text;
    };
    // Each case names a student the desk sets up to be refused for a different reason.
    const Case cases[] = {
        {"on the roll but inactive", desk.omar,
         QStringLiteral("Nothing to bill: Inactive, not billed.")},
        {"a class without fees", desk.zara,
         QStringLiteral("Nothing to bill: No fees set for their class.")},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        BillAheadDialogModel model = opened(test.student);
        EXPECT_TRUE(model.drafts().isEmpty());
        EXPECT_EQ(model.nothingToBillText(), test.text);
        // With nothing listed, bill() stores nothing and returns 0.
        EXPECT_EQ(model.bill(), 0);
        EXPECT_TRUE(billedMonths(test.student).isEmpty());
    }

    // A month an archive billed is billed: Ali's March 2025, in the archive of 2024-25, though
    // he has since moved into a class of another session of the same dates.
    desk.moveBesideAnArchive(desk.ali);
    BillAheadDialogModel moved = opened(desk.ali);
    EXPECT_TRUE(moved.drafts().isEmpty());
    EXPECT_EQ(moved.nothingToBillText(),
              QStringLiteral("Every month of this session is already billed."));
    EXPECT_EQ(moved.bill(), 0);
    // Only May is in this student's challans rows, yet the model offers nothing: months billed in
    // the archive count as billed.
    EXPECT_EQ(billedMonths(desk.ali), QStringList{"2025-5"});

    // A student whose class is gone (as the caller last read them) cannot be billed ahead.
    Student::Fields classlessFields = desk.student(desk.ali).fields();
    // The refusal text below shows this id matches no class in the database.
    classlessFields.classId = 999;
    BillAheadDialogModel classless(scope.core(), scope.fees(), Student(classlessFields));
    // load() throws instead of leaving an empty list, and the model stays unloaded.
    EXPECT_EQ(testing::refusalOf<FeeWriteException>([&] { classless.load(); }),
              QStringLiteral("This student's class is no longer there. Put them in a class "
                             "first."));
    EXPECT_FALSE(classless.isLoaded());
}

}  // namespace
}  // namespace nivora
