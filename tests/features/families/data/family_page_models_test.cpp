/*
 * Tests the models behind the families page: the list captions, the family form's field checks and
 * saves, the add-child form's suggestions, search and move question, the family detail's order,
 * columns and delete, and the sibling-discount reviews a delete leaves. Each test gets a fresh
 * family desk and an AppScope built over its database, folder and clock, and reaches the family
 * providers through that scope. Rows changed by direct SQL are followed by refreshFamilies before
 * the next load, so the models read the new rows. A write made through a model, such as a move, is
 * read back on the next load without that step. Refusals are caught as FamilyWriteException and
 * compared by their message.
 */
#include "app/app_scope.h"
#include "features/families/data/add_child_form.h"
#include "features/families/data/family_detail_model.h"
#include "features/families/data/family_form.h"
#include "features/families/data/family_providers.h"
#include "features/families/data/refresh_families.h"
#include "features/families/domain/family_list_texts.h"
#include "features/families/domain/family_write_exception.h"
#include "features/families/domain/sibling_reviews.h"
#include "features/fees/domain/concession.h"
#include "support/family_desk.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace nivora {
namespace {

// The models behind the families page on the family desk (Raza: Ali, Sara, Zara; Ahmed:
// Bilal, Hina), seen through the program's scope on 15 May 2025.
class FamilyPageModelsTest : public ::testing::Test {
protected:
    // The desk is built first because it is declared before scope, so its database, folder and
    // clock already exist when the scope takes them.
    FamilyPageModelsTest() : scope(desk.database(), desk.folder(), desk.clock()) {}

    FamilyProviders& families() { return scope.families(); }
    void execute(const QString& sql, qint64 id) { desk.database().execute(sql, id); }
    // Joins each row's student name and subtitle with a colon, so a whole list of form rows can be
    // compared as one list of strings.
    static QStringList titles(const QList<AddChildForm::Row>& rows) {
        QStringList shown;
        for (const AddChildForm::Row& row : rows) {
            shown << row.student.fullName() + QStringLiteral(": ") + row.subtitle;
        }
        return shown;
    }
    // Pairs each row's place, a number or a dash, with the child's name after one space.
    static QStringList places(const FamilyDetailModel& model) {
        QStringList shown;
        for (const FamilyDetailModel::ChildRow& row : model.rows()) {
            shown << row.place + QLatin1Char(' ') + row.dues.student.fullName();
        }
        return shown;
    }
    template <typename Action>
    static QString refusal(Action&& action) {
        try {
            action();
        } catch (const FamilyWriteException& error) {
            return error.message();
        }
        return QStringLiteral("(no refusal)");
    }

    // Must stay above scope: members are built in declaration order, and scope's constructor reads
    // the desk.
    testing::FamilyDesk desk;
    AppScope scope;
};

// The singular is used only for exactly one; zero takes the plural.
TEST(FamilyListTextsTest, CountsAndChildrenAreWordedByNumber) {
    EXPECT_EQ(FamilyListTexts::count(0), QStringLiteral("0 families"));
    EXPECT_EQ(FamilyListTexts::count(1), QStringLiteral("1 family"));
    EXPECT_EQ(FamilyListTexts::count(12), QStringLiteral("12 families"));
    struct Case {
        int children;
        int onRoll;
        std::optional<QString> phone;
        QString caption;
    };
    // A phone is added after a separator. Eleven digits gain a dash after the fourth, a number of
    // another length is printed as typed, and an empty string counts as no phone. When fewer
    // children are on the roll than in the family, the caption reads as "on of total" instead of a
    // plain count.
    const QList<Case> cases{
        {0, 0, std::nullopt, QStringLiteral("0 children")},
        {1, 1, QStringLiteral("03001234567"), QStringLiteral("1 child  ·  0300-1234567")},
        {3, 2, QStringLiteral("0300 1234"), QStringLiteral("2 of 3 on the roll  ·  0300 1234")},
        {2, 2, QString(), QStringLiteral("2 children")},
    };
    for (const Case& test : cases) {
        // Only the family's name and phone are set; the caption depends on them and on the two
        // counts.
        const FamilySummary summary{.family = {.name = QStringLiteral("Khan"), .phone = test.phone},
                                    .children = test.children,
                                    .onRoll = test.onRoll};
        EXPECT_EQ(FamilyListTexts::caption(summary), test.caption);
    }
}

TEST_F(FamilyPageModelsTest, TheFamilyFormChecksItsFieldsAsTheOfficeTypesThem) {
    struct Case {
        QString name;
        QString cnic;
        QString phone;
        QStringList problems;
    };
    const QString badCnic = QStringLiteral("Enter a 13-digit CNIC, e.g. 35201-1234567-1");
    const QString badPhone =
        QStringLiteral("Enter an 11-digit number starting 03, e.g. 0300-1234567");
    // A spaces-only name is the sole problem when CNIC and phone are empty, so both are optional.
    // A CNIC passes with or without dashes, even with spaces around it, if it has 13 digits; 12
    // digits fail. A phone needs 11 digits starting 03, so ten digits fail and so does a 04 start.
    const QList<Case> cases{
        {QStringLiteral("  "), {}, {}, {QStringLiteral("A family name is required")}},
        {QStringLiteral("Khan family"),
         QStringLiteral("35201-1234567-1"),
         QStringLiteral("0300-1234567"),
         {}},
        {QStringLiteral("Khan family"), QStringLiteral(" 3520112345671 "), {}, {}},
        {QStringLiteral("Khan family"), QStringLiteral("35201-123456-1"), {}, {badCnic}},
        {QStringLiteral("Khan family"), {}, QStringLiteral("0300-123456"), {badPhone}},
        {QStringLiteral("Khan family"), {}, QStringLiteral("04001234567"), {badPhone}},
    };
    for (const Case& test : cases) {
        // A fresh form for each case, so no field carries over from the one before.
        FamilyForm form(families());
        form.name = test.name;
        form.cnic = test.cnic;
        form.phone = test.phone;
        const FamilyForm::Problems problems = form.check();
        QStringList shown;
        // Problems are gathered in name, CNIC, phone order, the order in which each case lists
        // them.
        for (const std::optional<QString>& problem :
             {problems.name, problems.cnic, problems.phone}) {
            if (problem) {
                shown << *problem;
            }
        }
        EXPECT_EQ(shown, test.problems) << test.name.toStdString() << test.cnic.toStdString();
        // any() must agree with the shown list: it is true exactly when at least one problem
        // appears.
        EXPECT_EQ(problems.any(), !test.problems.isEmpty());
    }
}

TEST_F(FamilyPageModelsTest, AnEditKeepsItsTitleAndIdAndAFamilyGoneIsSaidSo) {
    // Opened on an existing family, the form is an edit. Its title keeps the stored name rather
    // than the newly typed one, and save returns the same id instead of creating a row.
    FamilyForm form(families(), desk.families.byId(desk.razaFamily));
    form.name = QStringLiteral("Raza household");
    form.notes = QStringLiteral("Pays by cheque");
    EXPECT_EQ(form.title(), QStringLiteral("Edit Raza family"));
    EXPECT_EQ(form.save(), desk.razaFamily);
    EXPECT_EQ(desk.families.byId(desk.razaFamily)->notes, QStringLiteral("Pays by cheque"));

    // Built while the family exists; the row is then removed under it, so save has nothing to
    // update and refuses.
    FamilyForm stale(families(), desk.families.byId(desk.ahmedFamily));
    desk.families.remove(desk.ahmedFamily);
    EXPECT_EQ(refusal([&] { stale.save(); }), QStringLiteral("That family no longer exists."));
}

TEST_F(FamilyPageModelsTest, SuggestionsComeOnceInTheOrderFoundAndNeverFromTheFamilyItself) {
    // The family's own CNIC finds Omar; Ali's guardian phone finds Omar again (shown once, as
    // first found) and Bilal of the Ahmed family; Zara's key finds her own sister Sara, who is
    // already in the family, and nobody else.
    execute(QStringLiteral("UPDATE families SET guardian_cnic = '3520211111111' WHERE id = ?;"),
            desk.razaFamily);
    execute(QStringLiteral("UPDATE students SET father_cnic = '35202-1111111-1',"
                           " guardian_phone = '0321-7654321' WHERE id = ?;"),
            desk.omar);
    execute(QStringLiteral("UPDATE students SET guardian_phone = '03217654321' WHERE id = ?;"),
            desk.ali);
    execute(QStringLiteral("UPDATE students SET guardian_phone = '0321 7654321' WHERE id = ?;"),
            desk.bilal);
    execute(QStringLiteral("UPDATE students SET father_cnic = '42101-0000000-1' WHERE id = ?;"),
            desk.zara);
    execute(QStringLiteral("UPDATE students SET father_cnic = '4210100000001' WHERE id = ?;"),
            desk.sara);
    // suggest() gathers candidates through the family's CNIC and its children's father CNICs and
    // guardian phones.
    AddChildForm form(families(), *desk.families.byId(desk.razaFamily));
    EXPECT_EQ(form.title(), QStringLiteral("Add a child to Raza family"));
    form.suggest();
    // Each subtitle ends with the reason the student was found; a student already in another
    // family says so last.
    EXPECT_EQ(titles(form.suggestionRows()),
              (QStringList{"Omar Farooq: Two - A  ·  GR 105  ·  Same father's CNIC",
                           "Bilal Ahmed: Two - A  ·  GR 103  ·  Same guardian phone  ·  in "
                           "another family"}));

    // One character, even with spaces around it, keeps the suggestions and searches nothing.
    form.find(QStringLiteral(" o "));
    // After the trimmed one-character query nothing was searched, so the no-match notice stays
    // hidden too.
    EXPECT_EQ(form.suggestionRows().size(), 2);
    EXPECT_TRUE(form.resultRows().isEmpty());
    EXPECT_FALSE(form.showsNoMatch());
    // Typing searches the active students outside the family: Omar is inactive.
    form.find(QStringLiteral("Omar"));
    // A real search replaces the suggestions. The only name that matches belongs to an inactive
    // student, so the result is empty and the no-match notice shows.
    EXPECT_TRUE(form.suggestionRows().isEmpty());
    EXPECT_TRUE(form.showsNoMatch());
    // Every father's name reads "Father of ...": the family's own children are left out.
    form.find(QStringLiteral("Father of"));
    // Results hold only students outside the family, in the order the search returns them, each
    // marked as being in another family.
    EXPECT_EQ(titles(form.resultRows()),
              (QStringList{"Hina Ahmed: Two - A  ·  GR 104  ·  in another family",
                           "Bilal Ahmed: Two - A  ·  GR 103  ·  in another family"}));
}

TEST_F(FamilyPageModelsTest, MovingAStudentAsksFirstAndALinkThatFailsSaysWhy) {
    AddChildForm form(families(), *desk.families.byId(desk.razaFamily));
    const Student hina = desk.student(desk.hina);
    // A student in another family needs a question before the move. The text names her current
    // family and says her sibling discount is kept.
    const std::optional<AddChildForm::MoveQuestion> question = form.moveQuestion(hina);
    ASSERT_TRUE(question.has_value());
    EXPECT_EQ(question->title, QStringLiteral("Move Hina Ahmed?"));
    EXPECT_EQ(question->text,
              QStringLiteral("Hina Ahmed is in Ahmed. Moving them takes them out of it. Any "
                             "sibling discount they have stays until it is changed."));
    EXPECT_EQ(question->yes, QStringLiteral("Move to Raza family"));
    // The inactive student, whose suggestion carried no "in another family", belongs to no family,
    // so there is nothing to ask.
    EXPECT_FALSE(form.moveQuestion(desk.student(desk.omar)).has_value());

    // Her family deleted meanwhile: "another family".
    desk.families.remove(desk.ahmedFamily);
    // With her family row gone the question cannot name it, and it says "another family" instead.
    EXPECT_TRUE(form.moveQuestion(hina)->text.contains(QStringLiteral(" is in another family.")));

    // Read before the delete, so add is handed a student whose row no longer exists.
    const Student omar = desk.student(desk.omar);
    execute(QStringLiteral("DELETE FROM students WHERE id = ?;"), desk.omar);
    EXPECT_EQ(refusal([&] { form.add(omar); }), QStringLiteral("That student no longer exists."));
}

TEST_F(FamilyPageModelsTest, TheDetailNumbersItsChildrenAndShowsWhatEachHolds) {
    // load() reads the family and its children; state becomes ready when the family exists.
    FamilyDetailModel model(families(), desk.razaFamily);
    model.load();
    ASSERT_EQ(model.state(), FamilyDetailModel::State::ready);
    EXPECT_EQ(places(model), (QStringList{"1 Ali Raza", "2 Sara Khan", "3 Zara Malik"}));
    EXPECT_EQ(model.contactLine(), QStringLiteral("Raza Khan  ·  0300-1234567"));
    EXPECT_FALSE(model.showsAhead());
    EXPECT_TRUE(model.rows().first().isFirst);
    EXPECT_TRUE(model.rows().last().isLast);

    // A child without a place is listed last; the first move numbers everyone in table order.
    execute(QStringLiteral("UPDATE students SET sibling_order = NULL WHERE id = ?;"), desk.ali);
    // The SQL went around the providers, so they are refreshed before the model reloads.
    refreshFamilies(families());
    model.load();
    EXPECT_EQ(places(model), (QStringList{"2 Sara Khan", "3 Zara Malik", "— Ali Raza"}));
    // Moves the row at index 2 (the unnumbered child, listed last) to index 1. All three are
    // renumbered 1 to 3 in the new order, and the next load sees this without a refresh.
    model.move(2, 1);
    model.load();
    EXPECT_EQ(places(model), (QStringList{"1 Sara Khan", "2 Ali Raza", "3 Zara Malik"}));

    // A month billed ahead brings the column.
    desk.bill(2025, 6, AppSettings(), {desk.sara});
    refreshFamilies(families());
    model.load();
    EXPECT_TRUE(model.showsAhead());

    // A family with no contact has no second line; one gone is said so.
    execute(QStringLiteral("UPDATE families SET guardian_name = NULL, phone = NULL WHERE id = ?;"),
            desk.razaFamily);
    refreshFamilies(families());
    model.load();
    // With neither guardian name nor phone, the contact line is empty rather than a lone
    // separator.
    EXPECT_EQ(model.contactLine(), QString());
    desk.families.remove(desk.razaFamily);
    refreshFamilies(families());
    model.load();
    // Once the family row is gone, load reports gone rather than ready with no children.
    EXPECT_EQ(model.state(), FamilyDetailModel::State::gone);
}

TEST_F(FamilyPageModelsTest, ADeleteThatFailsKeepsTheFamilySelected) {
    // Selected first, so the test can see whether a failed delete clears the selection.
    families().selectedFamilyIdProvider.set(desk.razaFamily);
    FamilyDetailModel model(families(), desk.razaFamily);
    model.load();
    EXPECT_EQ(model.deleteTitle(), QStringLiteral("Delete Raza family?"));
    // A temporary trigger aborts every delete on families with the given message, so remove fails
    // inside the database.
    desk.database().execute(
        QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE DELETE ON families BEGIN"
                       " SELECT RAISE(ABORT, 'disk I/O error'); END;"));
    // The model prefixes the database's message and throws FamilyWriteException; both the
    // selection and the row stay.
    EXPECT_EQ(refusal([&] { model.remove(); }),
              QStringLiteral("Could not delete the family: disk I/O error"));
    EXPECT_EQ(families().selectedFamilyIdProvider.read(), desk.razaFamily);
    EXPECT_TRUE(desk.families.byId(desk.razaFamily).has_value());

    // With the trigger dropped, the same model deletes, and the selection is then cleared.
    desk.database().execute(QStringLiteral("DROP TRIGGER refuse;"));
    model.remove();
    EXPECT_EQ(families().selectedFamilyIdProvider.read(), std::nullopt);
    EXPECT_FALSE(desk.families.byId(desk.razaFamily).has_value());
}

// Deleting a family ends nobody's sibling discount: the question says who keeps one, and
// those children are then reviewed as students in no family.
TEST_F(FamilyPageModelsTest, DeletingAFamilySaysWhoKeepsASiblingDiscountAndTheyAreReviewed) {
    // Every delete question starts with this sentence; a clause on sibling discounts follows only
    // when some child keeps one.
    const QString stays = QStringLiteral(
        "The children stay on the roll, in no family, with their fee records untouched.");
    // Refreshes first, then builds and loads a new model, so each question reflects the
    // concessions as they stand.
    const auto question = [&](qint64 familyId) {
        refreshFamilies(families());
        FamilyDetailModel model(families(), familyId);
        model.load();
        return model.deleteText();
    };
    // No child of the Raza family holds a sibling discount, so only the first sentence is shown.
    EXPECT_EQ(question(desk.razaFamily), stays);
    EXPECT_EQ(question(desk.ahmedFamily),
              stays + QStringLiteral(" 1 child keeps a sibling discount: Hina Ahmed. Until it is "
                                     "ended on the child's Discounts tab, or the child joins a "
                                     "family, Families lists it for review."));

    // writeWithin runs inside the transaction opened here and committed after it.
    desk.database().execute(QStringLiteral("BEGIN;"));
    // A fixed 750 sibling discount on tuition for desk.bilal from the start of April makes a
    // second holder in the Ahmed family.
    desk.concessions().writeWithin(Concession{.studentId = desk.bilal,
                                              .kind = ConcessionKind::fixed,
                                              .value = 750,
                                              .headIds = {desk.tuition},
                                              .source = ConcessionSource::sibling,
                                              .activeFrom = QDate(2025, 4, 1)});
    desk.database().execute(QStringLiteral("COMMIT;"));
    // With two holders, the count, the verb and the pronouns all change to plural, and "it"
    // becomes "each".
    const QString both =
        stays + QStringLiteral(" 2 children keep a sibling discount: Bilal Ahmed and Hina "
                               "Ahmed. Until each is ended on the child's Discounts tab, or the "
                               "child joins a family, Families lists them for review.");
    EXPECT_EQ(question(desk.ahmedFamily), both);
    // While their family still exists, no holder counts as an orphan.
    EXPECT_EQ(families().siblingReviewsProvider.read().orphans.size(), 0);

    families().selectedFamilyIdProvider.set(desk.ahmedFamily);
    FamilyDetailModel model(families(), desk.ahmedFamily);
    model.load();
    ASSERT_EQ(model.deleteText(), both);
    // The Ahmed family itself, whose discounts no rule gives.
    EXPECT_EQ(families().siblingReviewsProvider.read().count(), 1);
    // After the delete both holders are orphans: they belong to no family yet keep an active
    // sibling discount.
    model.remove();
    const SiblingReviews reviews = families().siblingReviewsProvider.read();
    QStringList orphans;
    for (const Student& student : reviews.orphans) {
        orphans << student.fullName();
    }
    EXPECT_EQ(orphans, (QStringList{"Bilal Ahmed", "Hina Ahmed"}));
    // The Families badge counts them.
    EXPECT_EQ(reviews.count(), 2);

    // Once their discounts are ended, or they join a family, nothing is left to review.
    desk.database().execute(QStringLiteral("UPDATE concessions SET active_to = '2025-04-30'"
                                           " WHERE student_id = ? AND source = 'sibling';"),
                            desk.bilal);
    // The discount ended by SQL above (active_to before today) and the link into another family
    // each take away one orphan.
    desk.families.link(desk.hina, desk.razaFamily);
    // One refresh picks up both the direct SQL and the link.
    refreshFamilies(families());
    EXPECT_TRUE(families().siblingReviewsProvider.read().orphans.isEmpty());
}

}  // namespace
}  // namespace nivora
