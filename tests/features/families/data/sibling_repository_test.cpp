/*
 * Tests SiblingRepository against the fixture school's database: saving the tiered sibling rule,
 * reviewing a family's children against it, applying per-child plans as dated sibling concessions,
 * and listing the families and lone students that need a review. Each test shares one
 * FixtureSchool, and the sibling and family repositories are built on that school's database and
 * clock. Helpers read the stored rows back as text, or insert sibling concessions directly. A
 * refused write is checked twice: by its exact FamilyWriteException message, and by a FeeSnapshot
 * of the five family and concession tables taken before and after, so any partial write shows up
 * as changed rows.
 */
#include "features/families/data/sibling_repository.h"

#include "core/database/database.h"
#include "core/fmt.h"
#include "features/families/data/family_repository.h"
#include "features/families/domain/family_write_exception.h"
#include "support/fee_snapshot.h"
#include "support/fixture_school.h"
#include "support/refusal.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>

namespace nivora {
namespace {

// Runs the action and returns the text of the FamilyWriteException it throws, so each case can be
// compared with the exact message a user would see.
QString refusal(const std::function<void()>& action) {
    return testing::refusalOf<FamilyWriteException>(action);
}

// The fixture school on 15 May 2025: the Ahmed family (Bilal 1st, Hina 2nd with a sibling
// discount of 10% off tuition from April 2025), and its sibling store.
class SiblingRepositoryTest : public ::testing::Test {
protected:
    // 10% off tuition for the 2nd child, Rs. 500 off it from the 3rd on.
    SiblingRule schoolRule() const {
        // Values are in hundredths, as the labels checked below show: percent 1000 prints as 10%,
        // 500 as 5% and 10000 as 100%, and fixed 20000 prints as Rs. 200/-. The position-3 tier
        // also serves the 4th child, as Zara's suggestion shows.
        return SiblingRule{
            .tiers = {SiblingTier{.position = 2, .kind = ConcessionKind::percent, .value = 1000},
                      SiblingTier{.position = 3, .kind = ConcessionKind::fixed, .value = 50000}},
            .headIds = {school.tuition}};
    }

    // Empty once the Ahmed family has been removed; otherwise the family's children in their
    // places, as of the fixture clock.
    std::optional<SiblingReview> review() {
        return siblings.review(school.ahmedFamily, school.clock().now());
    }

    // The sibling discounts of a student, oldest first: "from..to kind value heads reason".
    QStringList siblingDiscounts(qint64 studentId) {
        QStringList lines;
        const QList<Concession> all = school.concessions().forStudent(studentId);
        // forStudent lists the newest concession first (constFirst below is the one just written),
        // so walking it backwards gives the oldest first.
        for (auto it = all.crbegin(); it != all.crend(); ++it) {
            if (it->source != ConcessionSource::sibling) {
                continue;
            }
            QStringList heads;
            for (const qint64 head : it->headIds) {
                heads << QString::number(head);
            }
            // An open end prints as "open", and a missing reason leaves the line ending in a
            // space. Heads are fee head ids joined by commas, e.g. "2025-06-01..open 15% 3 Sibling
            // discount, 2nd child" if tuition were 3.
            lines << Fmt::iso(it->activeFrom) + QStringLiteral("..") +
                         (it->activeTo ? Fmt::iso(*it->activeTo) : QStringLiteral("open")) +
                         QLatin1Char(' ') + it->label() + QLatin1Char(' ') +
                         heads.join(QLatin1Char(',')) + QLatin1Char(' ') +
                         it->reason.value_or(QString());
        }
        return lines;
    }

    // Writes a 5% tuition sibling concession with the reason "Earlier" straight into the
    // concession store, inside a transaction this helper opens and commits itself. It does not go
    // through apply, so neither the rule nor the family's stored basis changes. Returns the new
    // concession id for later row checks.
    qint64 siblingDiscount(qint64 studentId, const QDate& from, const std::optional<QDate>& to) {
        school.database().execute(QStringLiteral("BEGIN;"));
        const qint64 id =
            school.concessions().writeWithin(Concession{.studentId = studentId,
                                                        .kind = ConcessionKind::percent,
                                                        .value = 500,
                                                        .headIds = {school.tuition},
                                                        .source = ConcessionSource::sibling,
                                                        .reason = QStringLiteral("Earlier"),
                                                        .activeFrom = from,
                                                        .activeTo = to});
        school.database().execute(QStringLiteral("COMMIT;"));
        return id;
    }

    // NULL reads as 'none'. After apply, the value is the ids of the planned children in order,
    // then '|', then the rule's signature.
    QString storedBasis(qint64 familyId) {
        return school.database().scalarText(
            QStringLiteral("SELECT COALESCE(sibling_basis, 'none') FROM families WHERE id = ?;"),
            familyId);
    }

    // Covers every table that saveRule and apply write to, so comparing rows before and after a
    // refusal catches any stray insert, update or delete.
    testing::FeeSnapshot tables() {
        return testing::FeeSnapshot::ofTables(
            school.database(), {QStringLiteral("families"), QStringLiteral("concessions"),
                                QStringLiteral("concession_heads"), QStringLiteral("sibling_tiers"),
                                QStringLiteral("sibling_tier_heads")});
    }

    // Must stay above the two repositories: members are built in declaration order, and their
    // initialisers read school.database() and school.clock().
    testing::FixtureSchool school;
    SiblingRepository siblings{school.database(), school.clock()};
    FamilyRepository families{school.database(), school.clock()};
};

TEST_F(SiblingRepositoryTest, TheRuleIsStoredWholeAndARefusedOneLeavesTheOldRule) {
    // No rule has been saved yet, so the rule reads back as the empty one.
    EXPECT_EQ(siblings.rule(), SiblingRule());
    SiblingRule rule = schoolRule();
    rule.headIds.insert(school.computer);
    // A 100% tier (10000) is the largest accepted value; one more is refused below.
    rule.tiers.append(SiblingTier{.position = 5, .kind = ConcessionKind::percent, .value = 10000});
    siblings.saveRule(rule);
    EXPECT_EQ(siblings.rule(), rule);

    SiblingRule over = rule;
    // 10001 is one hundredth of a percent over 100%, so it fails the repository's own check before
    // the database is reached.
    over.tiers[0].value = 10001;
    SiblingRule twice = rule;
    // A second tier at position 2 reaches the database and fails its UNIQUE constraint; the SQLite
    // text is passed through after the "Could not save the rule:" prefix.
    twice.tiers.append(rule.tiers.at(0));
    SiblingRule unknownHead = rule;
    // 9999 is used as a fee head id that the fixture does not have, so the head link fails its
    // foreign key.
    unknownHead.headIds.insert(9999);
    struct Case {
        const char* name;
        SiblingRule rule;
        const char* message;
    };
    const Case cases[] = {
        {"above 100%", over, "A sibling discount cannot be more than 100%."},
        {"two tiers at one place", twice,
         "Could not save the rule: UNIQUE constraint failed: sibling_tiers.position"},
        {"a fee head that does not exist", unknownHead,
         "Could not save the rule: FOREIGN KEY constraint failed"},
    };
    // For each case, the old rule must survive whole: no tier or head row may change, even though
    // the database cases fail partway through writing.
    for (const Case& c : cases) {
        const testing::FeeSnapshot before = tables();
        EXPECT_EQ(refusal([&] { siblings.saveRule(c.rule); }), QString::fromUtf8(c.message))
            << c.name;
        EXPECT_EQ(tables().rows, before.rows) << c.name;
    }
    EXPECT_EQ(siblings.rule(), rule);

    // Saving the empty rule clears every tier and head.
    siblings.saveRule(SiblingRule());
    EXPECT_EQ(siblings.rule(), SiblingRule());
}

TEST_F(SiblingRepositoryTest, FamiliesOfThreeAndFourDriftFromTheRuleUntilTheirDiscountsAreSet) {
    siblings.saveRule(schoolRule());
    // Omar is inactive: he sits in the family but takes no place.
    families.link(school.omar, school.ahmedFamily);
    families.link(school.ali, school.ahmedFamily);

    // Omar is left out, so only three children hold places: Bilal 1st, Hina 2nd and Ali 3rd.
    std::optional<SiblingReview> three = review();
    ASSERT_TRUE(three);
    EXPECT_EQ(three->family.id, school.ahmedFamily);
    ASSERT_EQ(three->suggestions.size(), 3);
    EXPECT_EQ(three->suggestions.at(0).student.id(), school.bilal);
    // The 1st child gets no tier at all.
    EXPECT_FALSE(three->suggestions.at(0).tier);
    EXPECT_EQ(three->suggestions.at(1).student.id(), school.hina);
    EXPECT_EQ(three->suggestions.at(1).tier, schoolRule().tiers.at(0));
    EXPECT_EQ(three->suggestions.at(1).current->id, school.hinaSibling);
    // Hina's running fixture discount already equals the 10% tier, so her row does not differ.
    EXPECT_FALSE(three->suggestions.at(1).differs());
    EXPECT_EQ(three->suggestions.at(2).student.id(), school.ali);
    EXPECT_EQ(three->suggestions.at(2).order, 3);
    EXPECT_EQ(three->suggestions.at(2).tier, schoolRule().tiers.at(1));
    // Ali's 3rd place earns Rs. 500 but he holds nothing, so his row differs and the family needs
    // a review.
    EXPECT_TRUE(three->suggestions.at(2).differs());
    EXPECT_TRUE(three->needsReview);
    // No challan yet: the as-of month is the first one unbilled.
    EXPECT_EQ(three->firstUnbilled, QDate(2025, 5, 1));

    // A month counts as billed when any one child has a challan for it.
    school.bill(2025, 5, AppSettings(), {school.bilal});
    school.bill(2025, 6, AppSettings(), {school.ali});
    school.bill(2025, 8, AppSettings(), {school.hina});
    // May is billed through Bilal and June through Ali. July is the first month that no child has,
    // even though Hina is billed for August.
    EXPECT_EQ(review()->firstUnbilled, QDate(2025, 7, 1));

    // Setting the discounts as the rule gives settles the family.
    QList<SiblingPlan> plans;
    // Turns each suggestion into a plan unchanged. Bilal has no tier, so his plan is percent at 0.
    for (const SiblingSuggestion& suggestion : three->suggestions) {
        plans.append(SiblingPlan{.studentId = *suggestion.student.id(),
                                 .kind = suggestion.tier ? suggestion.tier->kind
                                                         : ConcessionKind(ConcessionKind::percent),
                                 .value = suggestion.tier ? suggestion.tier->value : 0,
                                 .headIds = suggestion.headIds,
                                 .order = suggestion.order});
    }
    siblings.apply(school.approval(), school.ahmedFamily, QDate(2025, 7, 1), plans, QString());
    // Once the plans are applied, the family no longer needs a review and drops out of the
    // school-wide list.
    EXPECT_FALSE(review()->needsReview);
    EXPECT_TRUE(siblings.reviewsNeeded(school.clock().now()).families.isEmpty());

    // A fourth active child joins: the basis moves and Zara holds nothing yet.
    families.link(school.zara, school.ahmedFamily);
    const std::optional<SiblingReview> four = review();
    ASSERT_EQ(four->suggestions.size(), 4);
    // Zara, 4th, falls under the position-3 tier because no tier exists for position 4.
    EXPECT_EQ(four->suggestions.at(3).tier, schoolRule().tiers.at(1));
    EXPECT_TRUE(four->suggestions.at(3).differs());
    EXPECT_TRUE(four->needsReview);
    EXPECT_EQ(siblings.reviewsNeeded(school.clock().now()).families.size(), 1);

    // Zara leaves again: back to the basis that was set.
    families.unlink(school.zara);
    // With Zara gone, the children are again those the applied discounts were set for.
    EXPECT_FALSE(review()->needsReview);
    // A new rule the discounts already match asks nothing; one they do not match does.
    SiblingRule longer = schoolRule();
    longer.tiers.append(SiblingTier{.position = 6, .kind = ConcessionKind::percent, .value = 0});
    siblings.saveRule(longer);
    // The position-6 tier at 0% changes the rule, but no child here reaches that place, so nothing
    // asks.
    EXPECT_FALSE(review()->needsReview);
    SiblingRule richer = schoolRule();
    richer.tiers[0].value = 1500;
    siblings.saveRule(richer);
    // Raising the 2nd tier to 15% makes Hina's 10% discount fall short.
    EXPECT_TRUE(review()->needsReview);

    families.remove(school.ahmedFamily);
    // A removed family has no review at all, not an empty one.
    EXPECT_FALSE(review());
}

TEST_F(SiblingRepositoryTest, ApplyEndsTheOldSiblingDiscountsAndStartsTheNewOnesAtTheMonth) {
    siblings.saveRule(schoolRule());
    // Hina now holds three sibling discounts: the fixture's 10% from April, a 5% starting in July
    // and a 5% that ended in March.
    const qint64 later = siblingDiscount(school.hina, QDate(2025, 7, 1), std::nullopt);
    siblingDiscount(school.hina, QDate(2025, 1, 1), QDate(2025, 3, 31));
    const QString tuition = QString::number(school.tuition);

    // Moves the clock so the approval time and updated_at stamp can be checked against it.
    school.clock().setNow(QDateTime(QDate(2025, 6, 20), QTime(11, 15)));
    // The month is given as 17 June, but the expected rows show apply works from 1 June. Bilal's
    // plan gives only an id and an order, and no concession is written for him. A note of spaces
    // only leaves the default reason.
    siblings.apply(school.approval(), school.ahmedFamily, QDate(2025, 6, 17),
                   {SiblingPlan{.studentId = school.bilal, .order = 1},
                    SiblingPlan{.studentId = school.hina,
                                .kind = ConcessionKind::percent,
                                .value = 1500,
                                .headIds = {school.tuition},
                                .order = 2}},
                   QStringLiteral("   "));
    // The one that started later is gone with its heads; the one that ended before the month
    // is as it was; the running one ends the day before the month.
    EXPECT_EQ(siblingDiscounts(school.hina),
              (QStringList{"2025-01-01..2025-03-31 5% " + tuition + " Earlier",
                           "2025-04-01..2025-05-31 10% " + tuition + " Sibling discount, 2nd child",
                           "2025-06-01..open 15% " + tuition + " Sibling discount, 2nd child"}));
    // The deleted July concession leaves no head rows behind.
    EXPECT_EQ(school.database().scalar(
                  QStringLiteral("SELECT COUNT(*) FROM concession_heads WHERE concession_id = ?;"),
                  later),
              0);
    EXPECT_TRUE(siblingDiscounts(school.bilal).isEmpty());
    // The newest concession is the one just written, and its approver and approval time come from
    // school.approval() and the moved clock.
    const Concession written = school.concessions().forStudent(school.hina).constFirst();
    EXPECT_EQ(written.source, ConcessionSource::sibling);
    EXPECT_FALSE(written.coversExtra);
    EXPECT_EQ(written.approverId, school.owner);
    EXPECT_EQ(written.approvedAt, school.clock().now());
    // Discounts given by hand are never touched.
    EXPECT_EQ(school.concessions().forStudent(school.bilal).size(), 1);
    // Builds the expected basis: Bilal's and Hina's ids in plan order, then '|', then the rule's
    // signature.
    EXPECT_EQ(
        storedBasis(school.ahmedFamily),
        QStringLiteral("%1,%2|").arg(school.bilal).arg(school.hina) + schoolRule().signature());
    EXPECT_EQ(
        school.database().scalarText(
            QStringLiteral("SELECT updated_at FROM families WHERE id = ?;"), school.ahmedFamily),
        Fmt::stamp(school.clock()));
    EXPECT_FALSE(review()->needsReview);

    // Again from the same month, with a note: the June one is replaced, the note is the
    // reason of every child, trimmed.
    siblings.apply(school.approval(), school.ahmedFamily, QDate(2025, 6, 1),
                   {SiblingPlan{.studentId = school.bilal,
                                .kind = ConcessionKind::fixed,
                                .value = 20000,
                                .headIds = {school.tuition},
                                .order = 1},
                    SiblingPlan{.studentId = school.hina,
                                .kind = ConcessionKind::percent,
                                .value = 10000,
                                .headIds = {school.tuition},
                                .order = 2}},
                   QStringLiteral(" Hardship for the eldest "));
    EXPECT_EQ(siblingDiscounts(school.bilal),
              (QStringList{"2025-06-01..open Rs. 200/- " + tuition + " Hardship for the eldest"}));
    EXPECT_EQ(siblingDiscounts(school.hina).constLast(),
              "2025-06-01..open 100% " + tuition + " Hardship for the eldest");
    EXPECT_EQ(siblingDiscounts(school.hina).size(), 3);

    // Every plan at 0: the discounts end, none is written, and the basis is stored, so the
    // family stops asking although the rule gives the 2nd child something.
    siblings.apply(school.approval(), school.ahmedFamily, QDate(2025, 9, 30),
                   {SiblingPlan{.studentId = school.hina, .order = 2},
                    SiblingPlan{.studentId = school.bilal, .order = 1}},
                   QString());
    EXPECT_EQ(siblingDiscounts(school.hina).constLast(),
              "2025-06-01..2025-08-31 100% " + tuition + " Hardship for the eldest");
    // Hina's row still differs from the rule, yet the stored basis keeps the family from asking.
    EXPECT_TRUE(review()->suggestions.at(1).differs());
    EXPECT_FALSE(review()->needsReview);
}

TEST_F(SiblingRepositoryTest, ARefusedApplyWritesNothing) {
    siblings.saveRule(schoolRule());
    // Creates and removes a family to get an id that no longer exists.
    const qint64 gone = families.save(Family{.name = QStringLiteral("Gone")});
    families.remove(gone);
    // Every plan built here is for Hina in 2nd place, so only its kind, value and heads vary.
    const auto plan = [&](ConcessionKind kind, qint64 value, std::set<qint64> heads) {
        return SiblingPlan{.studentId = school.hina,
                           .kind = kind,
                           .value = value,
                           .headIds = std::move(heads),
                           .order = 2};
    };
    const std::set<qint64> tuition = {school.tuition};
    struct Case {
        const char* name;
        qint64 familyId;
        QList<SiblingPlan> plans;
        const char* message;
    };
    const Case cases[] = {
        {"below 0",
         school.ahmedFamily,
         {plan(ConcessionKind::fixed, -1, tuition)},
         "A sibling discount is between nothing and 100%."},
        {"above 100%",
         school.ahmedFamily,
         {plan(ConcessionKind::percent, 10000, tuition),
          plan(ConcessionKind::percent, 10001, tuition)},
         "A sibling discount is between nothing and 100%."},
        {"no heads",
         school.ahmedFamily,
         {plan(ConcessionKind::fixed, 1, {})},
         "Pick the charges the sibling discount comes off."},
        {"the family is gone",
         gone,
         {plan(ConcessionKind::percent, 1000, tuition)},
         "That family no longer exists."},
        {"a database error",
         school.ahmedFamily,
         {plan(ConcessionKind::percent, 1000, tuition), SiblingPlan{.studentId = school.bilal,
                                                                    .kind = ConcessionKind::fixed,
                                                                    .value = 66600,
                                                                    .headIds = tuition,
                                                                    .order = 1}},
         "Could not set the sibling discounts: that amount is refused"},
    };
    // A temporary trigger aborts any concession insert with value 66600, simulating a database
    // failure partway through apply; its RAISE text follows the "Could not set the sibling
    // discounts:" prefix.
    school.database().execute(QStringLiteral(
        "CREATE TEMP TRIGGER refuse_amount BEFORE INSERT ON concessions WHEN NEW.value = 66600"
        " BEGIN SELECT RAISE(ABORT, 'that amount is refused'); END;"));
    for (const Case& c : cases) {
        const testing::FeeSnapshot before = tables();
        EXPECT_EQ(refusal([&] {
                      siblings.apply(school.approval(), c.familyId, QDate(2025, 6, 1), c.plans,
                                     QString());
                  }),
                  QString::fromUtf8(c.message))
            << c.name;
        EXPECT_EQ(tables().rows, before.rows) << c.name;
    }
}

TEST_F(SiblingRepositoryTest, ReviewsListFamiliesByNameAndStudentsOutsideAFamilyWithADiscount) {
    siblings.saveRule(schoolRule());
    // Ahmed: Ali joins as 3rd child without a discount. "bashir" (lower case) has Sara 2nd
    // without one. "Zaidi" matches the rule.
    families.link(school.ali, school.ahmedFamily);
    // Sara is 2nd in "bashir" with no discount, so that family needs a review; Aaa has no children
    // and is not listed.
    const qint64 bashir =
        families.create(Family{.name = QStringLiteral("bashir")}, {school.zara, school.sara});
    families.create(Family{.name = QStringLiteral("Aaa")}, {});
    // A student out of a family with a sibling discount running this month is an orphan;
    // one whose discount ended last month, or who is not active, is not.
    const qint64 noor = school.students().save(Student({.grNo = QStringLiteral("301"),
                                                        .fullName = QStringLiteral("Noor"),
                                                        .fatherName = QStringLiteral("F"),
                                                        .classId = school.classOne,
                                                        .admissionDate = QDate(2025, 4, 1)}));
    // Noor's discount ended in April, before the clock's May, so she is not an orphan.
    siblingDiscount(noor, QDate(2025, 4, 1), QDate(2025, 4, 30));
    // Omar holds an open discount, but he is not active, so he is not an orphan either.
    siblingDiscount(school.omar, QDate(2025, 4, 1), std::nullopt);
    const qint64 amna = school.students().save(Student({.grNo = QStringLiteral("302"),
                                                        .fullName = QStringLiteral("Amna"),
                                                        .fatherName = QStringLiteral("F"),
                                                        .classId = school.classOne,
                                                        .admissionDate = QDate(2025, 4, 1)}));
    // Amna's discount runs through 31 May, so it is still running on 15 May and she is the one
    // orphan.
    siblingDiscount(amna, QDate(2025, 4, 1), QDate(2025, 5, 31));

    SiblingReviews reviews = siblings.reviewsNeeded(school.clock().now());
    QStringList names;
    for (const Family& family : reviews.families) {
        names << family.name;
    }
    EXPECT_EQ(names, (QStringList{"Ahmed", "bashir"}));
    ASSERT_EQ(reviews.orphans.size(), 1);
    EXPECT_EQ(reviews.orphans.at(0).id(), amna);

    // Hina taken out of the family still holds her discount.
    families.unlink(school.hina);
    families.remove(bashir);
    reviews = siblings.reviewsNeeded(school.clock().now());
    QStringList orphans;
    for (const Student& student : reviews.orphans) {
        orphans << student.fullName();
    }
    EXPECT_EQ(orphans, (QStringList{"Amna", "Hina Ahmed"}));
    // count() adds the orphans to the families, here Amna and Hina.
    EXPECT_EQ(reviews.count(), reviews.families.size() + 2);
}

}  // namespace
}  // namespace nivora
