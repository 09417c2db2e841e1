/*
 * Tests the dialog models that give, change and end a student's fee discount, run against a
 * fixture school's database through an AppScope built from it. Each test builds a
 * DiscountDialogModel or EndDiscountDialogModel for one student, fills its public fields, has the
 * fixture pick the owner on the model's approval, then calls save() or end() and reads the stored
 * concession back. Refusals are checked by the exact sentence of the AppException they throw. They
 * are also checked by comparing a row snapshot of the concession and challan tables taken before
 * and after, which shows that nothing was written.
 */
#include "features/students/data/discount_dialog_model.h"

#include "app/app_scope.h"
#include "core/core_providers.h"
#include "core/security/approver_exception.h"
#include "features/fees/data/fee_providers.h"
#include "features/fees/domain/concession_write_exception.h"
#include "features/students/data/end_discount_dialog_model.h"
#include "features/students/data/student_providers.h"
#include "support/fee_snapshot.h"
#include "support/fixture_school.h"
#include "support/refusal.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>

namespace nivora {
namespace {

using testing::FeeSnapshot;
using testing::FixtureSchool;

class DiscountDialogModelTest : public ::testing::Test {
protected:
    Student student(qint64 id) { return school.student(id); }
    // Finds the concession by first asking the database which student it belongs to, then scanning
    // that student's concessions; an unknown id records a non-fatal failure and returns a default
    // Concession so the test can go on.
    Concession stored(qint64 id) {
        for (const Concession& concession : school.concessions().forStudent(studentOf(id))) {
            if (concession.id == id) {
                return concession;
            }
        }
        ADD_FAILURE() << "no discount " << id;
        return {};
    }
    // Reads student_id straight from the concessions row, so it works for any concession id
    // without knowing the student in advance.
    qint64 studentOf(qint64 concessionId) {
        return school.database().scalar(
            QStringLiteral("SELECT student_id FROM concessions WHERE id = ?;"), concessionId);
    }
    // Every row a discount write could touch.
    QStringList everything() {
        // The rows of these three tables as strings, so two calls can be compared whole to prove a
        // refused write left every row as it was.
        return FeeSnapshot::ofTables(school.database(), {QStringLiteral("concessions"),
                                                         QStringLiteral("concession_heads"),
                                                         QStringLiteral("challans")})
            .rows;
    }
    // The sentence the model's save is refused with.
    static QString refusal(const std::function<void()>& save) {
        // Runs the save and returns the message of the AppException it throws.
        return testing::refusalOf<AppException>(save);
    }

    // Declared before scope on purpose: members are built in declaration order and scope is built
    // from the school's database, folder and clock.
    FixtureSchool school;
    AppScope scope{school.database(), school.folder(), school.clock()};
};

TEST_F(DiscountDialogModelTest, APercentageDiscountIsGivenFromTheStartOfTheMonthWithItsApprover) {
    // Built without an existing concession, the model is in "give" mode, which the title, button
    // and start label below reflect.
    DiscountDialogModel model(scope.core(), scope.fees(), student(school.ali));
    EXPECT_EQ(model.title(), QStringLiteral("Discount for Ali Raza"));
    EXPECT_EQ(model.primaryText(), QStringLiteral("Give discount"));
    EXPECT_EQ(model.startLabel(), QStringLiteral("Starts from"));
    // The tuition head is ticked; the inactive Library Fee is not offered at all.
    EXPECT_EQ(model.chosenHeads(), std::set<qint64>{school.tuition});
    // Labels are collected in order, so the comparison also checks the order heads are offered in.
    QStringList offered;
    for (const DiscountDialogModel::HeadChoice& choice : model.offeredHeads()) {
        offered << choice.label;
    }
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Tuition Fee  \u00b7  tuition"),
                                    QStringLiteral("Computer Fee  \u00b7  every month"),
                                    QStringLiteral("Admission Fee  \u00b7  once a session"),
                                    QStringLiteral("Exam Fee  \u00b7  each term"),
                                    QStringLiteral("Sports Fee  \u00b7  seasonal")}));
    // Ali's start defaults to the first of the month, 1 May 2025.
    EXPECT_EQ(model.from(), QDate(2025, 5, 1));

    // The surrounding spaces are ignored, and the reason is stored trimmed, as checked below.
    model.valueText = QStringLiteral(" 12.5 ");
    model.reason = QStringLiteral("  Staff child ");
    model.setHeadChosen(school.computer, true);
    model.coversExtra = true;
    // save needs an approver on the model's own approval; the fixture picks the owner there.
    school.chooseOwner(model.approval());
    const qint64 id = model.save();

    const Concession given = stored(id);
    EXPECT_EQ(given.kind, ConcessionKind::percent);
    // Percentages are stored in hundredths: 12.5 becomes 1250.
    EXPECT_EQ(given.value, 1250);
    EXPECT_EQ(given.headIds, (std::set<qint64>{school.tuition, school.computer}));
    EXPECT_TRUE(given.coversExtra);
    EXPECT_EQ(given.source, ConcessionSource::manual);
    EXPECT_EQ(given.reason, QStringLiteral("Staff child"));
    EXPECT_EQ(given.activeFrom, QDate(2025, 5, 1));
    EXPECT_FALSE(given.activeTo);
    EXPECT_EQ(given.approverId, school.owner);
    // The approval time is the fixture clock's now, not the wall clock.
    EXPECT_EQ(given.approvedAt, school.clock().now());
    // A second press once saved writes nothing more.
    EXPECT_EQ(model.save(), id);
    EXPECT_EQ(school.concessions().forStudent(school.ali).size(), 1);
}

TEST_F(DiscountDialogModelTest, AFixedDiscountForALaterAdmissionStartsOnTheAdmissionDay) {
    DiscountDialogModel model(scope.core(), scope.fees(), student(school.sara));
    // Sara was admitted on 20 May, after the first of the month.
    EXPECT_EQ(model.from(), QDate(2025, 5, 20));
    model.kind = ConcessionKind::fixed;
    model.valueText = QStringLiteral("500.5");
    model.reason = QStringLiteral("Hardship");
    // A year-long end is the last day before the same month a year on: from 20 May 2025 it is 30
    // April 2026, and from 17 April it is 31 March 2026.
    model.setYearLong();
    EXPECT_EQ(model.to(), QDate(2026, 4, 30));
    model.setFrom(QDate(2025, 4, 17));
    model.setYearLong();
    EXPECT_EQ(model.to(), QDate(2026, 3, 31));
    school.chooseOwner(model.approval());
    const Concession given = stored(model.save());
    EXPECT_EQ(given.kind, ConcessionKind::fixed);
    // Fixed amounts are stored in paisa: Rs. 500.5 becomes 50050.
    EXPECT_EQ(given.value, 50050);
    // A start picked by hand is stored as the first of its month: 17 April is saved as 1 April.
    EXPECT_EQ(given.activeFrom, QDate(2025, 4, 1));
    EXPECT_EQ(given.activeTo, QDate(2026, 3, 31));
}

TEST_F(DiscountDialogModelTest, TheValueIsReadAsAnExactDecimalAndBadTextIsRefusedBeforeThePin) {
    // Values keep two decimals and round half up at the third: 12.345 gives 1235, 12.344 gives
    // 1234, and 0.005 gives 1, while 0.001 rounds to nothing and is refused. Commas are accepted,
    // but exponents, nan, inf and a second decimal point are not.
    const struct {
        const char* typed;
        ConcessionKind kind;
        qint64 stored;  // 0 when refused
        // The refusal; "Enter how much the discount is." unless given.
        const char* sentence = nullptr;
    } cases[] = {
        {"10", ConcessionKind::percent, 1000},
        {"100", ConcessionKind::percent, 10000},
        {"12.345", ConcessionKind::percent, 1235},
        {"12.344", ConcessionKind::percent, 1234},
        {"0.005", ConcessionKind::percent, 1},
        {"1,000", ConcessionKind::fixed, 100000},
        {"12.50", ConcessionKind::fixed, 1250},
        {"", ConcessionKind::percent, 0},
        {"0", ConcessionKind::percent, 0},
        {"0.001", ConcessionKind::fixed, 0},
        {"-5", ConcessionKind::percent, 0},
        {"abc", ConcessionKind::percent, 0},
        {"nan", ConcessionKind::percent, 0},
        {"inf", ConcessionKind::fixed, 0},
        {"1e3", ConcessionKind::fixed, 0},
        {"12.5.1", ConcessionKind::percent, 0},
        // A fixed amount past what any amount box takes says so; a percentage says how much.
        {"99999999999999999999", ConcessionKind::fixed, 0,
         "The discount is more than Rs. 1,000,000,000/-, the most an amount box takes."},
        {"1000000000.01", ConcessionKind::fixed, 0,
         "The discount is more than Rs. 1,000,000,000/-, the most an amount box takes."},
        {"99999999999999999999", ConcessionKind::percent, 0},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.typed);
        // A fresh model per case keeps one case's saved id from turning a later save into a no-op.
        DiscountDialogModel model(scope.core(), scope.fees(), student(school.ali));
        model.kind = each.kind;
        model.valueText = QString::fromUtf8(each.typed);
        model.reason = QStringLiteral("Scholarship");
        // No approver is chosen: a refusal of the value comes before the PIN is asked for.
        if (each.stored == 0) {
            EXPECT_EQ(refusal([&] { model.save(); }),
                      QString::fromUtf8(each.sentence != nullptr
                                            ? each.sentence
                                            : "Enter how much the discount is."));
            continue;
        }
        // The approver is picked only for accepted values, since those go on to the PIN check.
        school.chooseOwner(model.approval());
        EXPECT_EQ(stored(model.save()).value, each.stored);
    }
}

// Each refusal starts from a model that would save, so exactly one change is responsible for the
// sentence.
TEST_F(DiscountDialogModelTest, RefusalsKeepEverythingAsItWas) {
    const QStringList before = everything();
    // Builds a valid discount of 10% with a reason and the owner chosen, applies one change, and
    // returns the refusal, checking that no id was saved.
    const auto refused = [&](const std::function<void(DiscountDialogModel&)>& change) {
        DiscountDialogModel model(scope.core(), scope.fees(), student(school.ali));
        model.valueText = QStringLiteral("10");
        model.reason = QStringLiteral("Scholarship");
        school.chooseOwner(model.approval());
        change(model);
        const QString sentence = refusal([&] { model.save(); });
        EXPECT_FALSE(model.savedId());
        return sentence;
    };
    EXPECT_EQ(refused([](DiscountDialogModel& model) { model.reason = QStringLiteral("   "); }),
              QStringLiteral("Say what the discount is for \u2014 sibling, scholarship, staff "
                             "child."));
    EXPECT_EQ(
        refused([&](DiscountDialogModel& model) { model.setHeadChosen(school.tuition, false); }),
        QStringLiteral("Pick at least one charge the discount comes off."));
    EXPECT_EQ(
        refused([](DiscountDialogModel& model) { model.valueText = QStringLiteral("100.01"); }),
        QStringLiteral("A percentage discount cannot be more than 100%."));
    // The start defaults to 1 May 2025, so an end on 1 April is before it.
    EXPECT_EQ(refused([](DiscountDialogModel& model) { model.setTo(QDate(2025, 4, 1)); }),
              QStringLiteral("The discount ends before it starts."));
    EXPECT_EQ(refused([](DiscountDialogModel& model) { model.approval().setApprover({}); }),
              QStringLiteral("Pick who is approving this."));
    DiscountDialogModel wrong(scope.core(), scope.fees(), student(school.ali));
    wrong.valueText = QStringLiteral("10");
    wrong.reason = QStringLiteral("Scholarship");
    school.chooseOwner(wrong.approval());
    // Replacing the chosen PIN with a wrong one gets the refusal that counts down tries before a
    // lock.
    wrong.approval().setPin(QStringLiteral("9999"));
    EXPECT_EQ(refusal([&] { wrong.save(); }),
              QStringLiteral("That PIN is not right. 4 tries left before Nadia is locked for 5 "
                             "minutes."));
    // A wrong PIN is cleared from the approval, so it cannot be sent again by a second press.
    EXPECT_TRUE(wrong.approval().pin().isEmpty());
    // None of the six refusals above changed a row.
    EXPECT_EQ(everything(), before);
}

TEST_F(DiscountDialogModelTest, AChangeFromThisMonthEndsTheOldTermsAndKeepsASiblingSource) {
    // Sara's scholarship has run since April: changed from May, April keeps the old terms.
    const Concession scholarship = stored(school.saraScholarship);
    // Passing the stored concession puts the model in "change" mode, prefilled from it: 1000
    // hundredths shows as "10".
    DiscountDialogModel model(scope.core(), scope.fees(), student(school.sara), scholarship);
    EXPECT_EQ(model.title(), QStringLiteral("Change Sara Khan's discount"));
    EXPECT_EQ(model.primaryText(), QStringLiteral("Save change"));
    EXPECT_EQ(model.startLabel(), QStringLiteral("Changes from"));
    EXPECT_EQ(model.valueText, QStringLiteral("10"));
    EXPECT_EQ(model.reason, QStringLiteral("Scholarship"));
    EXPECT_EQ(model.from(), QDate(2025, 5, 1));
    model.valueText = QStringLiteral("15");
    school.chooseOwner(model.approval());
    const qint64 id = model.save();

    // A change from a month after the discount began keeps the old row for April, ending it on 30
    // April, and writes the new terms as a new row from 1 May.
    EXPECT_NE(id, school.saraScholarship);
    EXPECT_EQ(stored(school.saraScholarship).activeTo, QDate(2025, 4, 30));
    EXPECT_EQ(stored(school.saraScholarship).value, 1000);
    EXPECT_EQ(stored(id).value, 1500);
    EXPECT_EQ(stored(id).activeFrom, QDate(2025, 5, 1));

    // Hina's sibling discount stays a sibling discount when changed here.
    DiscountDialogModel sibling(scope.core(), scope.fees(), student(school.hina),
                                stored(school.hinaSibling));
    sibling.valueText = QStringLiteral("12.5");
    school.chooseOwner(sibling.approval());
    // The source of the changed discount is carried over, not reset to manual.
    EXPECT_EQ(stored(sibling.save()).source, ConcessionSource::sibling);
}

TEST_F(DiscountDialogModelTest, AChangeOfADiscountStartingLaterOverwritesIt) {
    // A discount starting in August, after the May change date, so no month has used its terms
    // yet.
    Concession later{.studentId = school.ali,
                     .kind = ConcessionKind::fixed,
                     .value = 30000,
                     .headIds = {school.tuition, school.library},
                     .reason = QStringLiteral("Scholarship"),
                     .activeFrom = QDate(2025, 8, 1)};
    // Saved through the concessions store with the fixture's approval, not through the dialog
    // model.
    later.id = school.concessions().save(later, school.approval());
    DiscountDialogModel model(scope.core(), scope.fees(), student(school.ali), stored(*later.id));
    // 30000 paisa shows as "300" in the value box.
    EXPECT_EQ(model.valueText, QStringLiteral("300"));
    // The inactive Library Fee stays offered, ticked, on the discount that uses it.
    EXPECT_EQ(model.offeredHeads().size(), 6);
    EXPECT_EQ(model.chosenHeads(), (std::set<qint64>{school.tuition, school.library}));
    school.chooseOwner(model.approval());
    // With nothing to keep, the change overwrites the same row: same id, its start moved to 1 May,
    // and still one concession for Ali.
    EXPECT_EQ(model.save(), *later.id);
    EXPECT_EQ(stored(*later.id).activeFrom, QDate(2025, 5, 1));
    EXPECT_EQ(school.concessions().forStudent(school.ali).size(), 1);
}

TEST_F(DiscountDialogModelTest, EndingKeepsTheDiscountToItsLastMonthOrRemovesOneNeverBilled) {
    EndDiscountDialogModel ending(scope.core(), scope.fees(), student(school.sara),
                                  stored(school.saraScholarship));
    EXPECT_EQ(ending.title(), QStringLiteral("End 10% off"));
    EXPECT_EQ(ending.explanation(),
              QStringLiteral("Sara Khan keeps it on every month billed up to and including the "
                             "one below, and it stays on record. One that would not have "
                             "started by then is removed."));
    // The month to end with defaults to May 2025.
    EXPECT_EQ(ending.month(), QDate(2025, 5, 1));
    school.chooseOwner(ending.approval());
    ending.end();
    // Ending keeps the discount through the last day of the chosen month.
    EXPECT_EQ(stored(school.saraScholarship).activeTo, QDate(2025, 5, 31));
    EXPECT_TRUE(ending.isEnded());

    // A month before its start removes a discount no month has been billed with.
    EndDiscountDialogModel removing(scope.core(), scope.fees(), student(school.sara),
                                    stored(school.saraScholarship));
    // March 2025 is before the scholarship's April start, so the row is removed rather than ended;
    // Sara has no concession left.
    removing.setMonth(QDate(2025, 3, 20));
    school.chooseOwner(removing.approval());
    removing.end();
    EXPECT_TRUE(school.concessions().forStudent(school.sara).isEmpty());
}

TEST_F(DiscountDialogModelTest, EndingBeforeTheStartOfABilledDiscountIsRefused) {
    // Billing May makes May the earliest month that can end a discount already in force.
    school.bill(2025, 5);
    const QStringList before = everything();
    EndDiscountDialogModel ending(scope.core(), scope.fees(), student(school.sara),
                                  stored(school.saraScholarship));
    ending.setMonth(QDate(2025, 3, 1));
    school.chooseOwner(ending.approval());
    // March is refused because May is billed, and the sentence names May 2025 as the earliest
    // month allowed.
    EXPECT_EQ(refusal([&] { ending.end(); }),
              QStringLiteral("May 2025 has already been billed, so this discount stays on "
                             "record. End it with May 2025 or a later month."));
    EXPECT_FALSE(ending.isEnded());
    EXPECT_EQ(everything(), before);

    // A wrong PIN ends nothing either.
    ending.setMonth(QDate(2025, 6, 1));
    // With an allowed month of June, the wrong PIN alone causes this refusal.
    ending.approval().setPin(QStringLiteral("0000"));
    EXPECT_EQ(refusal([&] { ending.end(); }),
              QStringLiteral("That PIN is not right. 4 tries left before Nadia is locked for 5 "
                             "minutes."));
    EXPECT_EQ(everything(), before);
}

TEST_F(DiscountDialogModelTest, EndingNeverLengthensADiscount) {
    // Bilal's hardship discount runs April to June 2025.
    const QStringList before = everything();
    EndDiscountDialogModel ending(scope.core(), scope.fees(), student(school.bilal),
                                  stored(school.bilalHardship));
    // December would lengthen a discount that ends in June, so it is refused.
    ending.setMonth(QDate(2025, 12, 1));
    school.chooseOwner(ending.approval());
    EXPECT_EQ(refusal([&] { ending.end(); }),
              QStringLiteral("This discount already ends with June 2025. End it with June 2025 "
                             "or an earlier month."));
    EXPECT_FALSE(ending.isEnded());
    EXPECT_EQ(everything(), before);

    // Its own last month, or an earlier one, is taken.
    ending.setMonth(QDate(2025, 6, 1));
    // The approval chosen before the month refusal is still in place, so end goes through without
    // choosing again; June, its own last month, keeps 30 June.
    ending.end();
    EXPECT_EQ(stored(school.bilalHardship).activeTo, QDate(2025, 6, 30));
    EndDiscountDialogModel earlier(scope.core(), scope.fees(), student(school.bilal),
                                   stored(school.bilalHardship));
    // A fresh model ends the same discount a month earlier, shortening it to 31 May.
    earlier.setMonth(QDate(2025, 5, 1));
    school.chooseOwner(earlier.approval());
    earlier.end();
    EXPECT_EQ(stored(school.bilalHardship).activeTo, QDate(2025, 5, 31));
}

}  // namespace
}  // namespace nivora
