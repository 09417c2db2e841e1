/*
 * Exercises FamilyRepository against the fixture school's database. It covers creating and saving
 * families with trimmed fields, and moving children between families with the sibling order
 * numbered again. It also covers refusing bad writes, listing and searching with outstanding
 * totals, and splitting each child's balances by month. The helpers read the tables through SQL or
 * the challan store, so expectations are checked against what is stored. Refusals are checked by a
 * table snapshot before and after each failing write, with a temporary trigger that makes a write
 * fail part way through.
 */
#include "features/families/data/family_repository.h"

#include "core/database/database.h"
#include "core/fmt.h"
#include "features/families/domain/family_write_exception.h"
#include "support/fee_snapshot.h"
#include "support/fixture_school.h"
#include "support/refusal.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>
#include <functional>

namespace nivora {
namespace {

using testing::rupees;

// Returns the message of the FamilyWriteException the action throws, so each refusal case compares
// plain text.
QString refusal(const std::function<void()>& action) {
    return testing::refusalOf<FamilyWriteException>(action);
}

// The fixture school (the Ahmed family: Bilal 1st, Hina 2nd) and its family store.
class FamilyRepositoryTest : public ::testing::Test {
protected:
    // "name: id=order, ..." of every student in the family, in family order as stored.
    QString places(qint64 familyId) {
        QStringList places;
        // Rows with no order come last, and a tie in sibling_order falls back to admission date
        // then id, so two children sharing a place print in a fixed order.
        Statement rows = school.database().prepare(
            QStringLiteral("SELECT full_name, sibling_order FROM students WHERE family_id = ?"
                           " ORDER BY sibling_order IS NULL, sibling_order, admission_date, id;"));
        rows.bindAll(familyId);
        while (rows.step()) {
            // Only the first word of each name is kept, with "-" for a member whose order is null.
            places << rows.text(0).section(QLatin1Char(' '), 0, 0) + QLatin1Char('=') +
                          (rows.isNull(1) ? QStringLiteral("-") : rows.text(1));
        }
        return places.join(QStringLiteral(", "));
    }

    QStringList names(const QList<Student>& students) {
        QStringList names;
        for (const Student& student : students) {
            names << student.fullName().section(QLatin1Char(' '), 0, 0);
        }
        return names;
    }

    std::optional<qint64> familyOf(qint64 studentId) {
        return school.student(studentId).familyId();
    }

    // The positive balances of the student's challans, as the challan store reads them.
    Money owing(qint64 studentId) {
        Money sum;
        for (const Challan& challan : school.challans().forStudent(studentId)) {
            // A negative balance counts as zero, so credit on one challan never offsets what
            // another owes.
            sum += std::max(Money(), challan.balance());
        }
        return sum;
    }

    // Only the families, students and concessions tables are captured; equal rows before and after
    // show a call changed none of them.
    testing::FeeSnapshot tables() {
        return testing::FeeSnapshot::ofTables(
            school.database(), {QStringLiteral("families"), QStringLiteral("students"),
                                QStringLiteral("concessions")});
    }

    testing::FixtureSchool school;
    // Built on the fixture's database and clock, so its stamps match Fmt::stamp of that clock.
    FamilyRepository families{school.database(), school.clock()};
};

TEST_F(FamilyRepositoryTest, CreateStoresTrimmedFieldsAndTheChildrenInOrder) {
    // Padded text, an empty CNIC, a blank phone and Sara listed twice cover trimming, blanks
    // stored as absent, and duplicate ids.
    const qint64 raza = families.create(Family{.name = QStringLiteral("  Raza family "),
                                               .guardianName = QStringLiteral(" Raza Khan "),
                                               .guardianCnic = QStringLiteral(""),
                                               .phone = QStringLiteral("   "),
                                               .address = std::nullopt,
                                               .notes = QStringLiteral(" Two buses ")},
                                        {school.sara, school.ali, school.sara});
    // Guardian CNIC and phone come back absent although they were given as empty and blank text.
    EXPECT_EQ(families.byId(raza), (Family{.id = raza,
                                           .name = QStringLiteral("Raza family"),
                                           .guardianName = QStringLiteral("Raza Khan"),
                                           .notes = QStringLiteral("Two buses")}));
    // A new family gets the clock's stamp for both created and updated, and no sibling basis.
    const QString stamp = Fmt::stamp(school.clock());
    EXPECT_EQ(school.database().scalarText(
                  QStringLiteral("SELECT created_at || '|' || updated_at || '|' ||"
                                 " COALESCE(sibling_basis, 'none') FROM families WHERE id = ?;"),
                  raza),
              stamp + QLatin1Char('|') + stamp + QStringLiteral("|none"));
    // A student listed twice joins once.
    EXPECT_EQ(places(raza), QStringLiteral("Sara=1, Ali=2"));
    EXPECT_EQ(names(families.members(raza)), (QStringList{"Sara", "Ali"}));
    // An id with no family gives an empty optional rather than an error.
    EXPECT_FALSE(families.byId(raza + 100));
}

TEST_F(FamilyRepositoryTest, ChildrenMoveBetweenFamiliesAndEachFamilyLeftIsNumberedAgain) {
    const qint64 ahmed = school.ahmedFamily;
    const qint64 raza = families.create(Family{.name = QStringLiteral("Raza")}, {school.ali});

    // Omar had no family, so he is appended after Bilal and Hina as third.
    families.link(school.omar, ahmed);
    EXPECT_EQ(places(ahmed), QStringLiteral("Bilal=1, Hina=2, Omar=3"));

    // The second of three moves: last of the new family; the old one closes its gap.
    families.link(school.hina, raza);
    EXPECT_EQ(places(ahmed), QStringLiteral("Bilal=1, Omar=2"));
    EXPECT_EQ(places(raza), QStringLiteral("Ali=1, Hina=2"));

    // Students join in the order listed, after the current last place.
    families.linkAll(raza, {school.sara, school.zara});
    EXPECT_EQ(places(raza), QStringLiteral("Ali=1, Hina=2, Sara=3, Zara=4"));

    // A list holding an id that has left meanwhile leaves a gap where that id stood; members
    // missing from the list keep their places.
    families.reorder(raza, {school.zara, school.bilal, school.ali});
    // Zara takes 1 and Ali takes 3, while Bilal's slot 2 is skipped because he is in Ahmed. Hina
    // and Sara keep 2 and 3, so Ali and Sara tie on 3.
    EXPECT_EQ(places(raza), QStringLiteral("Zara=1, Hina=2, Ali=3, Sara=3"));
    EXPECT_EQ(places(ahmed), QStringLiteral("Bilal=1, Omar=2"));
    families.reorder(raza, {school.zara, school.omar, school.sara, school.ali, school.hina});
    // Omar's slot 2 is skipped, so Sara, Ali and Hina take 3 to 5 and place 2 stays empty.
    EXPECT_EQ(places(raza), QStringLiteral("Zara=1, Sara=3, Ali=4, Hina=5"));

    // Linking to the family a student is in writes nothing, not even a new numbering.
    families.link(school.sara, raza);
    EXPECT_EQ(places(raza), QStringLiteral("Zara=1, Sara=3, Ali=4, Hina=5"));

    families.unlink(school.sara);
    // Unlinking closes every gap, so the three left are renumbered 1 to 3.
    EXPECT_EQ(places(raza), QStringLiteral("Zara=1, Ali=2, Hina=3"));
    EXPECT_EQ(familyOf(school.sara), std::nullopt);
    EXPECT_EQ(school.student(school.sara).siblingOrder(), std::nullopt);
    // A student in no family is left alone.
    const testing::FeeSnapshot before = tables();
    families.unlink(school.sara);
    EXPECT_EQ(tables().rows, before.rows);

    // Students taken from two families: both are numbered again once everyone has joined.
    const qint64 mixed = families.create(Family{.name = QStringLiteral("Mixed")},
                                         {school.ali, school.bilal, school.zara});
    EXPECT_EQ(places(mixed), QStringLiteral("Ali=1, Bilal=2, Zara=3"));
    // Raza keeps only Hina and Ahmed only Omar, each renumbered to 1.
    EXPECT_EQ(places(raza), QStringLiteral("Hina=1"));
    EXPECT_EQ(places(ahmed), QStringLiteral("Omar=1"));

    // The only child out: the family stays, empty.
    families.unlink(school.omar);
    EXPECT_EQ(families.members(ahmed).size(), 0);
    EXPECT_TRUE(families.byId(ahmed));

    // A deleted family's members keep their places, in no family.
    families.remove(mixed);
    EXPECT_FALSE(families.byId(mixed));
    EXPECT_EQ(familyOf(school.bilal), std::nullopt);
    // Bilal keeps place 2 from the deleted family though he now belongs to none.
    EXPECT_EQ(school.student(school.bilal).siblingOrder(), 2);
}

TEST_F(FamilyRepositoryTest, SaveStoresANewFamilyOrTheFieldsOfAStoredOne) {
    const qint64 id = families.save(
        Family{.name = QStringLiteral(" Malik "), .phone = QStringLiteral("0300-1234567")});
    // The name is trimmed, and a family saved without children has no members.
    EXPECT_EQ(families.byId(id)->name, QStringLiteral("Malik"));
    EXPECT_EQ(families.members(id).size(), 0);

    // Moving the clock shows that a second save changes updated_at but not created_at.
    school.clock().advance(std::chrono::hours(1));
    // Saving with an id returns that id and replaces every field, so the stored phone becomes
    // absent because the new one is blank.
    EXPECT_EQ(families.save(Family{.id = id,
                                   .name = QStringLiteral("Malik family"),
                                   .guardianName = QStringLiteral("Tariq Malik"),
                                   .phone = QStringLiteral(" ")}),
              id);
    EXPECT_EQ(families.byId(id), (Family{.id = id,
                                         .name = QStringLiteral("Malik family"),
                                         .guardianName = QStringLiteral("Tariq Malik")}));
    EXPECT_EQ(school.database().scalarText(
                  QStringLiteral("SELECT updated_at FROM families WHERE id = ?;"), id),
              Fmt::stamp(school.clock()));
    EXPECT_NE(school.database().scalarText(
                  QStringLiteral("SELECT created_at FROM families WHERE id = ?;"), id),
              Fmt::stamp(school.clock()));
}

TEST_F(FamilyRepositoryTest, EveryRefusalLeavesTheTablesAsTheyWere) {
    // A family that existed and was deleted, for the cases where the family is gone.
    const qint64 gone = families.save(Family{.name = QStringLiteral("Gone")});
    families.remove(gone);
    const qint64 malik = families.create(Family{.name = QStringLiteral("Malik")}, {school.zara});
    // Ahmed is now Bilal=1, Hina=2, Omar=3, so unlinking Bilal moves Hina to place 2 and is
    // refused.
    families.link(school.omar, school.ahmedFamily);
    // Used as a student id that no fixture student holds.
    const qint64 missing = 9999;
    // A database error in the middle of a write, after part of it was done: any student
    // given place 2 is refused.
    school.database().execute(QStringLiteral(
        "CREATE TEMP TRIGGER refuse_place BEFORE UPDATE OF sibling_order ON students"
        " WHEN NEW.sibling_order = 2 BEGIN SELECT RAISE(ABORT, 'place 2 refused'); END;"));
    struct Case {
        const char* name;
        std::function<void()> write;
        const char* message;
    };
    const Case cases[] = {
        {"save, blank name", [&] { families.save(Family{.name = QStringLiteral("  ")}); },
         "Give the family a name."},
        {"save, family deleted meanwhile",
         [&] { families.save(Family{.id = gone, .name = QStringLiteral("Gone")}); },
         "That family no longer exists."},
        {"create, blank name", [&] { families.create(Family{.name = QString()}, {school.ali}); },
         "Give the family a name."},
        {"create, a student gone",
         [&] {
             // The missing id is refused even though Ali comes first in the list.
             families.create(Family{.name = QStringLiteral("New")}, {school.ali, missing});
         },
         "That student no longer exists."},
        {"create, database error",
         [&] {
             // Ali takes place 1 and Sara place 2, which the trigger refuses; the new family row
             // must not remain.
             families.create(Family{.name = QStringLiteral("New")}, {school.ali, school.sara});
         },
         "Could not create the family: place 2 refused"},
        {"link, a student gone", [&] { families.link(missing, malik); },
         "That student no longer exists."},
        {"link, a family gone", [&] { families.link(school.ali, gone); },
         "That family no longer exists."},
        {"link, database error", [&] { families.link(school.hina, malik); },
         "Could not link the student: place 2 refused"},
        {"link all, a student gone", [&] { families.linkAll(malik, {missing}); },
         "That student no longer exists."},
        {"link all, a family gone", [&] { families.linkAll(gone, {school.ali}); },
         "That family no longer exists."},
        {"link all, database error",
         [&] {
             // Malik already holds Zara at 1, so Ali would take place 2 and is refused.
             families.linkAll(malik, {school.ali, school.sara});
         },
         "Could not link the students: place 2 refused"},
        {"unlink, a student gone", [&] { families.unlink(missing); },
         "That student no longer exists."},
        {"unlink, database error", [&] { families.unlink(school.bilal); },
         "Could not unlink the student: place 2 refused"},
        {"reorder, database error",
         [&] {
             // Hina first and Bilal second, so Bilal's new place 2 is refused.
             families.reorder(school.ahmedFamily, {school.hina, school.bilal});
         },
         "Could not reorder the children: place 2 refused"},
    };
    for (const Case& c : cases) {
        // A fresh snapshot per case, so each refusal is checked on its own against the rows just
        // before it.
        const testing::FeeSnapshot before = tables();
        EXPECT_EQ(refusal(c.write), QString::fromUtf8(c.message)) << c.name;
        EXPECT_EQ(tables().rows, before.rows) << c.name;
    }
}

TEST_F(FamilyRepositoryTest, ListCountsChildrenAndWhatTheyOweAndSearches) {
    // Two months are billed, so the totals include April and May challans.
    school.bill(2025, 4);
    school.bill(2025, 5);
    const Challan hinaApril = school.challanOf(school.hina, 2025, 4);
    // Hina's April is paid in full, leaving nothing from it in the family total.
    school.pay(hinaApril.id, hinaApril.balance(), QDate(2025, 4, 8));
    families.link(school.omar, school.ahmedFamily);
    // Omar joins Ahmed and then leaves the school, giving three children with two on the roll.
    school.database().execute(QStringLiteral("UPDATE students SET status = 'left' WHERE id = ?;"),
                              school.omar);
    // Raza with Ali, which makes the family searchable by guardian name, phone and Ali's GR
    // number.
    const qint64 raza = families.create(Family{.name = QStringLiteral("raza"),
                                               .guardianName = QStringLiteral("Raza Khan"),
                                               .guardianCnic = QStringLiteral("35201-1234567-1"),
                                               .phone = QStringLiteral("0321-7654321")},
                                        {school.ali});
    const qint64 empty = families.save(Family{.name = QStringLiteral("Zubair")});

    // Omar's challans count though he has left, so outstanding covers members on or off the roll.
    const Money ahmedOwes = owing(school.bilal) + owing(school.hina) + owing(school.omar);
    // A blank search lists every family, the childless Zubair family included.
    const QList<FamilySummary> all = families.list(QStringLiteral("  "));
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all.at(0).family.id, school.ahmedFamily);
    EXPECT_EQ(all.at(0).children, 3);
    EXPECT_EQ(all.at(0).onRoll, 2);
    EXPECT_EQ(all.at(0).outstanding, ahmedOwes);
    EXPECT_GT(ahmedOwes, Money());
    // Ordered by name without regard to case.
    EXPECT_EQ(all.at(1).family.id, raza);
    EXPECT_EQ(all.at(1).outstanding, owing(school.ali));
    // The childless family has zero counts and nothing outstanding, the summary's defaults.
    EXPECT_EQ(all.at(2), (FamilySummary{.family = *families.byId(empty)}));

    struct Case {
        const char* search;
        QList<qint64> found;
    };
    const Case cases[] = {
        {"RAZA", {raza}},                   // the name, any case; also the guardian's name
        {"0321", {raza}},                   // the phone
        {"hina", {school.ahmedFamily}},     // a child's name
        {"0", {school.ahmedFamily, raza}},  // part of GR numbers 103 and 101, and the phone
        {"35201", {}},                      // the guardian's CNIC is not searched
        {"a_i", {raza}},                    // "_" typed is a wildcard: Ali
        {"nobody", {}},
    };
    for (const Case& c : cases) {
        QList<qint64> found;
        // Found ids are kept in list order, so each case also checks the ordering by name.
        for (const FamilySummary& summary : families.list(QString::fromUtf8(c.search))) {
            found << *summary.family.id;
        }
        EXPECT_EQ(found, c.found) << c.search;
    }
}

TEST_F(FamilyRepositoryTest, DuesSplitEachChildsBalancesByTheAsOfMonth) {
    // April, May and June are billed; as of 31 May they fall earlier, this month and ahead.
    for (const int month : {4, 5, 6}) {
        school.bill(2025, month);
    }
    // Captured before the part payment, so April's balance here is still the full unpaid amount.
    const Challan bilalApril = school.challanOf(school.bilal, 2025, 4);
    const Challan bilalMay = school.challanOf(school.bilal, 2025, 5);
    const Challan bilalJune = school.challanOf(school.bilal, 2025, 6);
    school.pay(bilalApril.id, rupees(100), QDate(2025, 4, 8), QStringLiteral("R-1"));
    const Challan hinaMay = school.challanOf(school.hina, 2025, 5);
    // Paid in full: a challan with nothing left counts nowhere.
    school.pay(hinaMay.id, hinaMay.balance(), QDate(2025, 5, 8), QStringLiteral("R-2"));
    // An advance is kept apart from challan balances and shows up as the child's advance.
    school.advance(school.hina, rupees(750), QDate(2025, 5, 8), QStringLiteral("R-2"));
    // Zara joins as third child, a member with nothing billed.
    families.link(school.zara, school.ahmedFamily);

    const QDateTime asOf(QDate(2025, 5, 31), QTime(23, 59));
    const std::optional<FamilyDues> dues = families.dues(school.ahmedFamily, asOf);
    ASSERT_TRUE(dues);
    EXPECT_EQ(dues->asOf, asOf);
    EXPECT_EQ(dues->family.name, QStringLiteral("Ahmed"));
    ASSERT_EQ(dues->children.size(), 3);
    const ChildDues& bilal = dues->children.at(0);
    EXPECT_EQ(bilal.student.id(), school.bilal);
    // 100 of April was paid, so the earlier amount is the captured balance less 100.
    EXPECT_EQ(bilal.earlier, bilalApril.balance() - rupees(100));
    EXPECT_EQ(bilal.thisMonth, bilalMay.balance());
    EXPECT_EQ(bilal.ahead, bilalJune.balance());
    EXPECT_EQ(bilal.advance, Money());
    const ChildDues& hina = dues->children.at(1);
    EXPECT_EQ(hina.thisMonth, Money());
    EXPECT_EQ(hina.earlier, school.challanOf(school.hina, 2025, 4).balance());
    EXPECT_EQ(hina.advance, rupees(750));
    // Zara's class bills nothing.
    EXPECT_EQ(dues->children.at(2).total(), Money());
    // The family total adds each child's total, with Zara contributing zero.
    EXPECT_EQ(dues->total(), bilal.total() + hina.total());

    families.remove(school.ahmedFamily);
    // A deleted family gives no dues rather than an empty set.
    EXPECT_FALSE(families.dues(school.ahmedFamily, asOf));
}

}  // namespace
}  // namespace nivora
