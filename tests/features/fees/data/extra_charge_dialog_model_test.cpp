/*
 * Tests the extra-charge dialog model against a fixture fee desk. Each test opens a model for one
 * student, sets its period, description and amount text, then calls save. It then checks the
 * challan number returned, the rows written to challan_items and challan_item_edits, and how often
 * the challan list provider announced a change. Refused saves are caught as FeeWriteException
 * messages. The tests cover billed, unbilled, unbillable and archived months, how amounts are
 * read, and which month the dialog opens on for a given day.
 */
#include "features/fees/data/extra_charge_dialog_model.h"

#include "app/app_scope.h"
#include "core/core_providers.h"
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

// May 2025 is billed for everyone (QV-2505-0001 is Ali's, due 10 May); seen on 15 May 2025.
class ExtraChargeDialogModelTest : public ::testing::Test {
protected:
    ExtraChargeDialogModelTest() {
        // Counting changed signals lets each test check that a write refreshes the fee screens
        // exactly once, and that nothing written means no refresh.
        QObject::connect(&scope.fees().challanListProvider, &ProviderBase::changed,
                         [this] { ++refreshes; });
    }

    // load() runs before the model is handed back, so period, months, challan and destination text
    // are already filled when a test reads them.
    ExtraChargeDialogModel opened(qint64 studentId) {
        ExtraChargeDialogModel model(scope.core(), scope.fees(), desk.student(studentId));
        model.load();
        return model;
    }
    QString refusal(ExtraChargeDialogModel& model) {
        // refusalOf runs save and yields the message of the FeeWriteException it throws.
        return testing::refusalOf<FeeWriteException>([&] { model.save(); });
    }
    // "description|amount|concession" per line of the student's challan of that month.
    QStringList lines(qint64 studentId, int month) {
        // Ordering by item id keeps a newly added charge last, which is why tests read constLast()
        // for it.
        return desk.rows(QStringLiteral("SELECT i.description, i.amount, i.concession"
                                        " FROM challan_items i JOIN challans c"
                                        " ON c.id = i.challan_id WHERE c.student_id = %1"
                                        " AND c.period_month = %2 ORDER BY i.id;")
                             .arg(studentId)
                             .arg(month));
    }
    QStringList rows(const char* sql) { return desk.rows(QString::fromUtf8(sql)); }

    FeeDesk desk;
    // Members are built in declaration order, so desk must come before scope, which is made from
    // the desk's database, folder and clock.
    AppScope scope{desk.database(), desk.folder(), desk.clock()};
    int refreshes = 0;
};

TEST_F(ExtraChargeDialogModelTest, AChargeGoesOnTheBilledMonthsChallan) {
    ExtraChargeDialogModel model = opened(desk.ali);
    EXPECT_EQ(model.title(), QStringLiteral("Extra charge for Ali Raza"));
    EXPECT_EQ(model.months().size(), 12);
    EXPECT_EQ(model.period(), QDate(2025, 5, 1));
    EXPECT_EQ(model.destinationText(), QStringLiteral("Goes on challan QV-2505-0001, due "
                                                      "10/05/2025."));
    EXPECT_FALSE(model.canSave());
    model.description = QStringLiteral("Books");
    // "1,250.50" is stored as 125050 paisa: the comma is dropped and the amount kept to the paisa.
    // The reason's spaces are trimmed, and the blank addedBy is stored as NULL.
    model.amountText = QStringLiteral("1,250.50");
    model.reason = QStringLiteral("  Sold at the office ");
    model.addedBy = QStringLiteral("   ");
    EXPECT_TRUE(model.canSave());

    // save returns the number of the challan that took the charge.
    EXPECT_EQ(model.save(), QStringLiteral("QV-2505-0001"));
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(lines(desk.ali, 5).constLast(), QStringLiteral("Books|125050|0"));
    EXPECT_EQ(rows("SELECT action, new_amount, reason, changed_by FROM challan_item_edits;"),
              QStringList{"added|125050|Sold at the office|NULL"});
    FeeInvariants::expectHeld(desk.database());
    // Pressed again: nothing more is written.
    EXPECT_EQ(model.save(), QStringLiteral("QV-2505-0001"));
    // The second save returns the same number but adds no line, so May keeps the four lines the
    // first save left.
    EXPECT_EQ(lines(desk.ali, 5).size(), 4);
}

TEST_F(ExtraChargeDialogModelTest, AnUnbilledMonthIsBilledFirstWithTheChargeOnIt) {
    ExtraChargeDialogModel model = opened(desk.ali);
    model.setPeriod(QDate(2025, 6, 1));
    // June has no challan yet, so the destination text says the month will be billed by this save.
    EXPECT_FALSE(model.challan().has_value());
    EXPECT_EQ(model.destinationText(),
              QStringLiteral("June 2025 has not been billed for this student yet. It will be "
                             "billed now, with this charge on it."));
    model.description = QStringLiteral("Trip");
    model.amountText = QStringLiteral("800");
    // Billing June and adding the charge happen in one save with one refresh; "800" becomes 80000
    // paisa after the class's two fees.
    EXPECT_EQ(model.save(), QStringLiteral("QV-2506-0001"));
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(lines(desk.ali, 6),
              (QStringList{"Tuition Fee|200000|0", "Computer Fee|50000|0", "Trip|80000|0"}));
    FeeInvariants::expectHeld(desk.database());
}

TEST_F(ExtraChargeDialogModelTest, ARefusedChargeLeavesTheMonthBilledNamedAndShown) {
    ExtraChargeDialogModel model = opened(desk.ali);
    model.setPeriod(QDate(2025, 7, 1));
    // The description is trimmed and still refused in any letter case, because it matches the name
    // kept for late fines.
    model.description = QStringLiteral("  late FEE ");
    model.amountText = QStringLiteral("200");
    EXPECT_EQ(refusal(model),
              QStringLiteral("\"Late fee\" is the name the app gives a late fine. Give this "
                             "charge a different description."));
    // July is on the books now: the fee screens read it, and the dialog names its challan.
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(lines(desk.ali, 7), (QStringList{"Tuition Fee|200000|0", "Computer Fee|50000|0"}));
    ASSERT_TRUE(model.challan().has_value());
    EXPECT_EQ(model.destinationText(), QStringLiteral("Goes on challan QV-2507-0001, due "
                                                      "10/07/2025."));
    EXPECT_FALSE(model.chargedOn().has_value());

    // The next press bills nothing more and charges that challan.
    model.description = QStringLiteral("Trip");
    // Saving again bills nothing more: July still has a single challan, and "200" lands on it as
    // 20000 paisa.
    EXPECT_EQ(model.save(), QStringLiteral("QV-2507-0001"));
    EXPECT_EQ(refreshes, 2);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM challans WHERE period_month = 7;"), QStringList{"1"});
    EXPECT_EQ(lines(desk.ali, 7).constLast(), QStringLiteral("Trip|20000|0"));
    FeeInvariants::expectHeld(desk.database());
}

TEST_F(ExtraChargeDialogModelTest, AMonthThatCannotBeBilledOrABoxThatDoesNotReadWritesNothing) {
    // The fixture leaves Omar unbillable in the month the dialog opens on, so the save is refused
    // before any row is written.
    ExtraChargeDialogModel omar = opened(desk.omar);
    omar.description = QStringLiteral("Uniform");
    omar.amountText = QStringLiteral("1500");
    EXPECT_EQ(refusal(omar), QStringLiteral("That month could not be billed for this student. "
                                            "Check they are on roll and their class has fees "
                                            "priced."));
    EXPECT_FALSE(omar.challan().has_value());

    ExtraChargeDialogModel ali = opened(desk.ali);
    ali.setPeriod(QDate(2025, 8, 1));
    ali.description = QStringLiteral("Books");
    // An amount that does not parse is refused before August is billed, so no challan appears
    // outside May.
    ali.amountText = QStringLiteral("12..5");
    EXPECT_EQ(refusal(ali), QStringLiteral("The amount, \"12..5\", is not an amount. Type "
                                           "rupees, such as 1500 or 1250.50."));
    EXPECT_EQ(refreshes, 0);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM challans WHERE period_month <> 5;"), QStringList{"0"});
}

// Ali was billed March 2025 in 2024-25, which is archived, and moved into a class of another
// session of the same dates. His March challan is in the archive: the month is not billed
// again for the charge, and nothing goes on an archived challan.
TEST_F(ExtraChargeDialogModelTest, AMonthWhoseChallanAnArchiveHoldsTakesNoCharge) {
    // After the move, March 2025 is the only month the dialog offers. Its challan sits in the
    // archived 2024-25 session.
    desk.moveBesideAnArchive(desk.ali);
    const QStringList before = rows("SELECT challan_no, net_payable FROM challans ORDER BY id;");
    ExtraChargeDialogModel model = opened(desk.ali);
    ASSERT_EQ(model.months(), QList<QDate>{QDate(2025, 3, 1)});
    EXPECT_EQ(model.archivedIn(), QStringLiteral("2024-25"));
    const QString sentence = QStringLiteral(
        "March 2025 was billed for this student in the session 2024-25, which is archived and "
        "never changed, so no charge can go on it. Choose another month.");
    EXPECT_EQ(model.destinationText(), sentence);
    model.description = QStringLiteral("Books");
    model.amountText = QStringLiteral("800");
    // With an archived month, canSave is false even when description and amount are filled. save
    // refuses with the destination sentence and leaves challans untouched.
    EXPECT_FALSE(model.canSave());
    EXPECT_EQ(refusal(model), sentence);
    EXPECT_EQ(rows("SELECT challan_no, net_payable FROM challans ORDER BY id;"), before);
    EXPECT_EQ(refreshes, 0);
}

TEST_F(ExtraChargeDialogModelTest, TheAmountReadsAsTypedAndOnlyAChargeAboveZeroCanBeSaved) {
    struct Case {
        QString description;
        QString amount;
        Money read;
        std::optional<QString> problem;
        bool canSave;
    };
    // "12.50" reads as 1250 paisa. An empty amount and "0" report no problem but cannot be saved.
    // Negative and oversized amounts name their problem. A blank description blocks saving
    // although its amount reads.
    const Case cases[] = {
        {"Books", "1,500", rupees(1500), std::nullopt, true},
        {"Books", "12.50", Money(1250), std::nullopt, true},
        {"Books", " 300 ", rupees(300), std::nullopt, true},
        {"Books", "", Money(), std::nullopt, false},
        {"Books", "0", Money(), std::nullopt, false},
        {"Books", "abc", Money(),
         QStringLiteral("The amount, \"abc\", is not an amount. Type rupees, such as 1500 or "
                        "1250.50."),
         false},
        {"Books", "-5", Money(), QStringLiteral("The amount cannot be below zero."), false},
        {"Books", "99999999999999999999", Money(),
         QStringLiteral("The amount is more than Rs. 1,000,000,000/-, the most an amount "
                        "box takes."),
         false},
        {"   ", "100", rupees(100), std::nullopt, false},
    };
    ExtraChargeDialogModel model = opened(desk.ali);
    for (const Case& test : cases) {
        // The trace names the amount text of any case that fails.
        SCOPED_TRACE(test.amount.toStdString());
        model.description = test.description;
        model.amountText = test.amount;
        EXPECT_EQ(model.amount(), test.read);
        EXPECT_EQ(model.amountProblem(), test.problem);
        EXPECT_EQ(model.canSave(), test.canSave);
    }
    EXPECT_EQ(ExtraChargeDialogModel::presets(),
              (QStringList{"Books", "Stationery", "Uniform", "School Bag", "Sports Kit", "ID Card",
                           "Diary", "Trip", "Breakage", "Photographs"}));
}

TEST_F(ExtraChargeDialogModelTest, TheMonthStartsAtTodayOrTheNearestMonthOfTheSession) {
    struct Case {
        QDate today;
        QDate period;
    };
    // A day inside the session opens on its own month. A day after the session opens on its last
    // month, March 2026. A day before it opens on the first month, April 2025.
    const Case cases[] = {
        {QDate(2025, 7, 20), QDate(2025, 7, 1)},
        {QDate(2026, 5, 3), QDate(2026, 3, 1)},
        {QDate(2025, 2, 10), QDate(2025, 4, 1)},
    };
    for (const Case& test : cases) {
        // The clock is set before each opened(), since load picks the starting period from the
        // clock's today.
        scope.core().clock().setNow(QDateTime(test.today, QTime(9, 0)));
        EXPECT_EQ(opened(desk.ali).period(), test.period)
            << test.today.toString(Qt::ISODate).toStdString();
    }
}

}  // namespace
}  // namespace nivora
