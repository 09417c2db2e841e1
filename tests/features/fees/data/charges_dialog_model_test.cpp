/*
 * Drives ChargesDialogModel, the model for editing the charges on one challan, against a FeeDesk
 * test database and an AppScope built over it. Each test opens the model on a student's challan
 * picked with desk.may and calls load(). It then changes charges through changeBilled, addCharge
 * and removeCharge. It checks what the model lists, what it writes to the fee tables and to
 * challan_item_edits, and the sentence any refused write carries. Money counts paisa, so a raw row
 * value of 200000 is Rs. 2,000/-. After successful writes, FeeInvariants checks that the fee
 * tables still agree with one another.
 */
#include "features/fees/data/charges_dialog_model.h"

#include "app/app_scope.h"
#include "core/core_providers.h"
#include "features/fees/data/fee_providers.h"
#include "features/fees/domain/fee_write_exception.h"
#include "support/fee_desk.h"
#include "support/fee_invariants.h"
#include "support/fee_snapshot.h"
#include "support/refusal.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace nivora {
namespace {

using testing::FeeDesk;
using testing::FeeInvariants;
using testing::FeeSnapshot;
using testing::rupees;

// Each test gets a fresh FeeDesk with its students and challans, and an AppScope whose core and
// fee providers read that desk's database, folder and clock.
class ChargesDialogModelTest : public ::testing::Test {
protected:
    // Builds the model over the challan desk.may gives for the student and loads it at once, since
    // a model starts out unloaded, as the first test checks.
    ChargesDialogModel opened(qint64 studentId) {
        ChargesDialogModel model(scope.core(), scope.fees(), desk.may(studentId));
        model.load();
        return model;
    }
    // Each charge as "description|billed|paid|due".
    static QStringList shown(const ChargesDialogModel& model) {
        QStringList charges;
        for (const ChallanItem& charge : model.charges()) {
            // Due comes from dueOn rather than from a stored column, so it already takes off what
            // is paid and any concession; Sara's tuition, billed 2000 with nothing paid, shows
            // 1800.
            charges << QStringList{charge.description, charge.amount.plainNumber(),
                                   charge.paid.plainNumber(),
                                   ChargesDialogModel::dueOn(charge).plainNumber()}
                           .join(QLatin1Char('|'));
        }
        return charges;
    }
    static QStringList history(const ChargesDialogModel& model) {
        QStringList lines;
        // Edits come in the order the model keeps them, which the second test shows is newest
        // first.
        for (const ChallanItemEdit& edit : model.edits()) {
            lines << ChargesDialogModel::describe(edit);
        }
        return lines;
    }
    // Finds the id of the student's charge with exactly that description through the desk,
    // independent of the model's own list.
    qint64 line(qint64 studentId, const char* description) {
        return desk.line(studentId, QString::fromUtf8(description));
    }
    // The sentence the model's write refuses with; every fee table is left as it was.
    QString refusal(const std::function<void()>& write) { return desk.refusal(write); }
    QStringList rows(const char* sql) { return desk.rows(QString::fromUtf8(sql)); }
    // What the fee screen's list says the challan comes to.
    Money listedNet(qint64 challanId) {
        // Reads the challan list provider as it stands, so a write that did not drop the
        // provider's list would show up here as the old total.
        for (const ChallanRow& row : scope.fees().challanListProvider.read()) {
            if (row.challan.id == challanId) {
                return row.challan.netPayable;
            }
        }
        // A challan missing from the list fails the test and returns a zero Money, so the
        // comparison after it fails too.
        ADD_FAILURE() << "not listed";
        return {};
    }

    // Declared before scope because members are built in declaration order, and scope is built
    // from the desk's database, folder and clock.
    FeeDesk desk;
    AppScope scope{desk.database(), desk.folder(), desk.clock()};
};

// A model constructed but not yet loaded reports isLoaded false; load() fills the title, charges,
// audit line, edits and fee heads.
TEST_F(ChargesDialogModelTest, OpensOnTheChallansLinesWithItsAuditLineAndNoHistory) {
    ChargesDialogModel model(scope.core(), scope.fees(), desk.may(desk.sara));
    EXPECT_FALSE(model.isLoaded());
    model.load();
    EXPECT_EQ(model.title(), QStringLiteral("Charges on QV-2505-0002"));
    // Sara's tuition is due 1800 on 2000 billed with nothing paid, so 200 of concession is on it;
    // the remove message quotes that 1800, the due figure, as the drop in the total.
    EXPECT_EQ(shown(model), (QStringList{"Tuition Fee|2000|0|1800", "Computer Fee|500|0|500",
                                         "Admission Fee|5000|0|5000", "Exam Fee|1000|0|1000"}));
    EXPECT_EQ(model.auditLine(),
              QStringLiteral("Issued 01/05/2025  \u00b7  generated 15/05/2025 10:00 AM  \u00b7  "
                             "not changed since"));
    EXPECT_TRUE(model.edits().isEmpty());
    EXPECT_FALSE(model.hasPlan());
    const ChallanItem& tuition = model.charges().constFirst();
    EXPECT_TRUE(ChargesDialogModel::canRemove(tuition));
    EXPECT_EQ(ChargesDialogModel::removeTip(tuition), QStringLiteral("Remove this charge"));
    EXPECT_EQ(ChargesDialogModel::removeTitle(tuition), QStringLiteral("Remove Tuition Fee?"));
    EXPECT_EQ(ChargesDialogModel::removeMessage(tuition),
              QStringLiteral("It comes off this challan and the total drops by Rs. 1,800/-."));
    QStringList heads;
    for (const FeeHead& head : model.feeHeads()) {
        heads << head.name;
    }
    // The inactive Library Fee is not offered.
    EXPECT_EQ(heads, (QStringList{"Tuition Fee", "Computer Fee", "Admission Fee", "Exam Fee",
                                  "Sports Fee"}));

    // A paid charge can only be lowered; its tip names paid plus concession.
    ReceiptRequest receipt = FeeDesk::request(desk.sara, QDate(2025, 5, 8));
    // Paying 1000 of tuition makes it unremovable: the tip's 1,200 is the 1000 paid plus the 200
    // concession, and dueOn gives 2000 - 1200 = 800.
    receipt.allocations = {{line(desk.sara, "Tuition Fee"), rupees(1000)}};
    desk.record(receipt);
    // The installment plan goes in straight through the repository, so hasPlan turns true only
    // once the model is loaded again.
    scope.fees().installmentPlanRepository().create(rupees(7300), desk.may(desk.sara).id, 2, QDate(2025, 6, 10),
                                   std::nullopt, desk.sara);
    model.load();
    EXPECT_TRUE(model.hasPlan());
    const ChallanItem& paid = model.charges().constFirst();
    EXPECT_FALSE(ChargesDialogModel::canRemove(paid));
    EXPECT_EQ(ChargesDialogModel::removeTip(paid),
              QStringLiteral("Rs. 1,200/- has been paid against this charge, so it can only be "
                             "lowered, not removed"));
    EXPECT_EQ(ChargesDialogModel::dueOn(paid), rupees(800));
}

// The clock moves a day before each write so every edit carries its own date; history then lists
// them newest first and the audit line takes the last write's time.
TEST_F(ChargesDialogModelTest, RaiseLowerAddAndRemoveWriteTheRowsTheLogAndRefreshTheLists) {
    ChargesDialogModel model = opened(desk.ali);
    const qint64 challanId = model.challanId();
    // Ali's challan starts at 3500: tuition 2000, computer 500 and exam 1000.
    ASSERT_EQ(listedNet(challanId).format(), QStringLiteral("Rs. 3,500/-"));
    const qint64 tuition = line(desk.ali, "Tuition Fee");
    const qint64 computer = line(desk.ali, "Computer Fee");

    scope.core().clock().setNow(QDateTime(QDate(2025, 5, 16), QTime(9, 0)));
    EXPECT_TRUE(model.changeBilled(tuition, QStringLiteral("2000"), QStringLiteral("2,500")));
    scope.core().clock().setNow(QDateTime(QDate(2025, 5, 17), QTime(9, 0)));
    EXPECT_TRUE(model.changeBilled(computer, QStringLiteral("500"), QStringLiteral("300")));
    scope.core().clock().setNow(QDateTime(QDate(2025, 5, 18), QTime(9, 0)));
    // Description and reason are trimmed before they are stored, as the edit rows below show.
    model.addCharge({.description = QStringLiteral(" Books "),
                     .amountText = QStringLiteral("1,200"),
                     .reason = QStringLiteral(" term books "),
                     .enteredBy = QStringLiteral("office")});
    FeeInvariants::expectHeld(desk.database());
    EXPECT_EQ(shown(model), (QStringList{"Tuition Fee|2500|0|2500", "Computer Fee|300|0|300",
                                         "Exam Fee|1000|0|1000", "Books|1200|0|1200"}));

    scope.core().clock().setNow(QDateTime(QDate(2025, 5, 19), QTime(9, 0)));
    // The last charge is the Books line just added; the blank reason is stored as NULL and the
    // name trimmed to Imran.
    model.removeCharge(model.charges().constLast().id.value(), QStringLiteral("   "),
                       QStringLiteral(" Imran "));
    FeeInvariants::expectHeld(desk.database());
    EXPECT_EQ(shown(model), (QStringList{"Tuition Fee|2500|0|2500", "Computer Fee|300|0|300",
                                         "Exam Fee|1000|0|1000"}));
    EXPECT_EQ(history(model),
              (QStringList{"19/05/2025 by Imran: Books removed, was Rs. 1,200/-",
                           "18/05/2025 by office: Books added at Rs. 1,200/- (term books)",
                           "17/05/2025: Computer Fee Rs. 500/- \u2192 Rs. 300/-",
                           "16/05/2025: Tuition Fee Rs. 2,000/- \u2192 Rs. 2,500/-"}));
    EXPECT_EQ(model.historyLink(false), QStringLiteral("What was changed (4)"));
    EXPECT_EQ(model.historyLink(true), QStringLiteral("Hide what was changed"));
    // A billed change records no reason or name; an added line has an old amount of 0 and a
    // removed one a new amount of 0.
    EXPECT_EQ(rows("SELECT action, description, old_amount, new_amount, reason, changed_by"
                   " FROM challan_item_edits ORDER BY id;"),
              (QStringList{"changed|Tuition Fee|200000|250000|NULL|NULL",
                           "changed|Computer Fee|50000|30000|NULL|NULL",
                           "added|Books|0|120000|term books|office",
                           "removed|Books|120000|0|NULL|Imran"}));
    // 3800 is 2500 + 300 + 1000, the books having gone again.
    EXPECT_EQ(model.challan().netPayable, rupees(3800));
    EXPECT_EQ(model.auditLine(),
              QStringLiteral("Issued 01/05/2025  \u00b7  generated 15/05/2025 10:00 AM  \u00b7  "
                             "last changed 19/05/2025 9:00 AM"));
    // The fee screen's list was dropped and reads the new total.
    EXPECT_EQ(listedNet(challanId).format(), QStringLiteral("Rs. 3,800/-"));
    EXPECT_EQ(model.challanId(), challanId);
}

TEST_F(ChargesDialogModelTest, PassingThroughABilledBoxWritesNothingEvenForAChargeWithPaisa) {
    const qint64 tuition = line(desk.ali, "Tuition Fee");
    // 125050 paisa is Rs. 1,250.50; the desk writes it before the model opens, and that write is
    // the single edit the model lists afterwards.
    desk.challans().editCharge(tuition, Money(125050));
    ChargesDialogModel model = opened(desk.ali);
    const QString shownText = ChargesDialogModel::billedText(model.charges().constFirst().amount);
    EXPECT_EQ(shownText, QStringLiteral("1250.50"));
    const FeeSnapshot before = FeeSnapshot::of(desk.database());

    // Left as shown, retyped to the same figure, or typed with its grouping: nothing changes.
    for (const char* typed : {"1250.50", "1,250.50", " 1250.5 "}) {
        EXPECT_FALSE(model.changeBilled(tuition, shownText, QString::fromUtf8(typed))) << typed;
    }
    EXPECT_EQ(FeeSnapshot::of(desk.database()).rows, before.rows);
    EXPECT_EQ(model.edits().size(), 1);
    // billedText shows zero as an empty box and whole rupees without decimals.
    EXPECT_EQ(ChargesDialogModel::billedText(Money()), QString());
    EXPECT_EQ(ChargesDialogModel::billedText(rupees(1500)), QStringLiteral("1500"));
}

TEST_F(ChargesDialogModelTest, TypedFiguresAreReadAsAmountsOrRefusedWithTheBoxNamed) {
    struct Case {
        const char* typed;
        std::optional<Money> stored;
        const char* refusal;
    };
    // Each case opens a fresh model on Ali's challan, where Computer Fee is the second charge at
    // 500; "12.50" is stored as 1250 paisa.
    const Case cases[] = {
        {"1,500", rupees(1500), ""},
        {"12.50", Money(1250), ""},
        // Empty asks for a charge of zero, which the engine allows while nothing is paid.
        {"", Money(), ""},
        {"-5", std::nullopt, "The billed amount of Computer Fee cannot be below zero."},
        {"Rs 1500", std::nullopt,
         "The billed amount of Computer Fee, \"Rs 1500\", is not an amount. Type rupees, such "
         "as 1500 or 1250.50."},
        {"99999999999999999999", std::nullopt,
         "The billed amount of Computer Fee is more than Rs. 1,000,000,000/-, the most an "
         "amount box takes."},
    };
    for (const Case& test : cases) {
        ChargesDialogModel model = opened(desk.ali);
        const qint64 computer = line(desk.ali, "Computer Fee");
        const ChallanItem before = model.charges().at(1);
        const QString shownText = ChargesDialogModel::billedText(before.amount);
        const QString typed = QString::fromUtf8(test.typed);
        if (test.stored) {
            model.changeBilled(computer, shownText, typed);
            EXPECT_EQ(model.charges().at(1).amount, *test.stored) << test.typed;
            // Puts Computer Fee back to 500 so the next case starts from the same billed figure.
            desk.challans().editCharge(computer, rupees(500));
        } else {
            // Refusals name the box as the billed amount of Computer Fee; twenty nines pass the
            // Rs. 1,000,000,000/- cap and are refused for it.
            EXPECT_EQ(refusal([&] { model.changeBilled(computer, shownText, typed); }),
                      QString::fromUtf8(test.refusal));
        }
    }
    FeeInvariants::expectHeld(desk.database());
}

TEST_F(ChargesDialogModelTest, RefusalsKeepEveryTableAndTheFiguresShown) {
    // Ali pays 1500 of tuition and 100 of late fine on one receipt; the challan's Late fee line is
    // looked up below.
    ReceiptRequest receipt = FeeDesk::request(desk.ali, QDate(2025, 5, 15));
    receipt.allocations = {{line(desk.ali, "Tuition Fee"), rupees(1500)}};
    receipt.finePayments = {{desk.may(desk.ali).id, rupees(100)}};
    desk.record(receipt);
    ChargesDialogModel model = opened(desk.ali);
    const QStringList before = shown(model);
    const qint64 tuition = line(desk.ali, "Tuition Fee");
    const qint64 fine = line(desk.ali, "Late fee");

    // Lowering below the 1500 already paid is refused, and removal is refused once anything is
    // paid.
    EXPECT_EQ(refusal([&] { model.changeBilled(tuition, "2000", "1000"); }),
              QStringLiteral("Rs. 1,500/- has already been paid or waived against this charge, "
                             "so it cannot be billed at less than that. Record a refund first if "
                             "the money really has to come back."));
    EXPECT_EQ(refusal([&] { model.removeCharge(tuition, {}, {}); }),
              QStringLiteral("Money has already been paid against this charge, so it cannot be "
                             "removed. Lower the amount instead, or delete the payment first."));
    const QString fineLine =
        QStringLiteral("A late fine is added and cleared by the payment screen, not here.");
    EXPECT_EQ(refusal([&] { model.changeBilled(fine, "100", "50"); }), fineLine);
    EXPECT_EQ(refusal([&] { model.removeCharge(fine, {}, {}); }), fineLine);
    // addCharge refuses an empty amount, where changeBilled takes it as zero; the Late fee name is
    // matched after trimming and regardless of case.
    EXPECT_EQ(refusal([&] { model.addCharge({.description = "  ", .amountText = "500"}); }),
              QStringLiteral("Give the charge a description."));
    EXPECT_EQ(refusal([&] { model.addCharge({.description = "Books", .amountText = ""}); }),
              QStringLiteral("A charge has to be more than zero."));
    EXPECT_EQ(refusal([&] { model.addCharge({.description = " late FEE ", .amountText = "50"}); }),
              QStringLiteral("\"Late fee\" is the name the app gives a late fine. Give this "
                             "charge a different description."));
    EXPECT_EQ(
        refusal([&] { model.addCharge({.description = "Books", .amountText = "12..5"}); }),
        QStringLiteral("The amount of the charge, \"12..5\", is not an amount. Type rupees, such "
                       "as 1500 or 1250.50."));
    // None of the refused writes changed the figures the model lists.
    EXPECT_EQ(shown(model), before);

    // A line gone since the dialog opened.
    desk.database().execute(QStringLiteral("DELETE FROM challan_items WHERE description = "
                                           "'Exam Fee';"));
    // The model still holds the deleted Exam Fee id from its last load, so the write aims at a row
    // that is gone.
    const qint64 exam = model.charges().at(2).id.value();
    EXPECT_EQ(refusal([&] { model.changeBilled(exam, "1000", "900"); }),
              QStringLiteral("That charge no longer exists."));
}

TEST_F(ChargesDialogModelTest, AnAddedFeeHeadTakesTheStudentsStandingPercentage) {
    ChargesDialogModel model = opened(desk.sara);
    // Sara's standing discount is 10% of tuition, her 200 off 2000: a charge added under the
    // tuition head gets 100 off 1000 and is due 900, while one with no head gets none. Sara's four
    // charges come first, so these are at 4 and 5.
    model.addCharge({.description = QStringLiteral("Tuition Fee (June taught early)"),
                     .amountText = QStringLiteral("1000"),
                     .feeHeadId = desk.tuition});
    model.addCharge(
        {.description = QStringLiteral("Trip"), .amountText = QStringLiteral("1000")});
    const ChallanItem taught = model.charges().at(4);
    const ChallanItem trip = model.charges().at(5);
    EXPECT_EQ(taught.concession, rupees(100));
    EXPECT_EQ(ChargesDialogModel::dueOn(taught), rupees(900));
    EXPECT_EQ(trip.concession, Money());
    FeeInvariants::expectHeld(desk.database());
}

TEST_F(ChargesDialogModelTest, AChallanGoneSinceOpeningKeepsTheLastOneRead) {
    ChargesDialogModel model = opened(desk.ali);
    // After the cancellation the next load keeps the challan it read before, by its number, with
    // no charges, and writes on it are refused.
    desk.challans().cancelChallan(model.challanId(), QStringLiteral("Billed twice"),
                                  desk.approval());
    model.load();
    EXPECT_EQ(model.challan().challanNo, QStringLiteral("QV-2505-0001"));
    EXPECT_TRUE(model.charges().isEmpty());
    EXPECT_EQ(refusal([&] { model.addCharge({.description = "Books", .amountText = "5"}); }),
              QStringLiteral("That challan no longer exists."));
}

}  // namespace
}  // namespace nivora
