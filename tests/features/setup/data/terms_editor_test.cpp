/*
 * Tests the terms editor and the class months editor against a real opened database. The fixture
 * seeds one April-to-March session, one class, a term-kind Exam Fee and a seasonal Sports Fee
 * charged in months 4 and 9. Each test edits through the editors and reads every result back from
 * providers. Write failures are forced by a temporary trigger that aborts the chosen statement
 * with "disk said no", and that text is expected inside the editor's failure sentences. Results
 * either return nothing on success or a Failure carrying a sentence and whether the typed text
 * itself was refused.
 */
#include "features/setup/data/terms_editor.h"

#include "app/app_scope.h"
#include "core/academics/academics_exception.h"
#include "core/academics/academics_repository.h"
#include "core/core_providers.h"
#include "features/setup/data/class_months_editor.h"
#include "features/setup/data/setup_providers.h"
#include "features/setup/domain/setup_exception.h"
#include "support/open_database.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace nivora {
namespace {

// The terms editor and the seasonal months of a class write at once; each write is read back
// through the providers the screens watch, so a missing invalidation shows as a stale list.
class TermsEditorTest : public ::testing::Test {
protected:
    // Seeds the rows every test starts from. The id returned by upsertSession is stored into
    // session before it is copied to year, so year carries the id that addTerm and the class row
    // need.
    TermsEditorTest() {
        Session session;
        session.name = QStringLiteral("2025-26");
        session.startDate = QDate(2025, 4, 1);
        session.endDate = QDate(2026, 3, 31);
        session.id = academics().upsertSession(session);
        year = session;
        classOne = academics().upsertClass(
            {std::nullopt, QStringLiteral("Class 1"), QStringLiteral("A"), *session.id, 0});
        FeeHead exam;
        exam.name = QStringLiteral("Exam Fee");
        exam.kind = FeeHeadKind::term;
        examFee = academics().upsertFeeHead(exam);
        FeeHead sports;
        sports.name = QStringLiteral("Sports Fee");
        sports.kind = FeeHeadKind::seasonal;
        sports.activeMonths = {4, 9};
        sportsFee = academics().upsertFeeHead(sports);
    }

    // Both accessors go back to the providers on every call, so a read after an edit sees whatever
    // the provider now holds rather than a list kept from before.
    AcademicsRepository& academics() { return *scope.core().academicsRepositoryProvider.read(); }
    const QList<Term>& terms() { return scope.setup().termListProvider.read(); }

    // Every term as "name start..end billed sort", as the term list shows them.
    QStringList shown() {
        QStringList rows;
        for (const Term& term : terms()) {
            const TermPeriod& p = term.period;
            // Worked row: a term named Term 1 running April to July 2025, billed in April 2025,
            // with sort order 0, reads "Term 1 2025-4..2025-7 2025-4 #0".
            rows.append(QStringLiteral("%1 %2-%3..%4-%5 %6-%7 #%8")
                            .arg(term.name)
                            .arg(p.startYear)
                            .arg(p.startMonth)
                            .arg(p.endYear)
                            .arg(p.endMonth)
                            .arg(p.billingYear)
                            .arg(p.billingMonth)
                            .arg(term.sortOrder));
        }
        return rows;
    }

    // Looks a term up by exact name in the current provider list. On a miss it records a non-fatal
    // failure and returns the first term, so the test runs on and reports later checks too.
    const Term& termNamed(const QString& name) {
        for (const Term& term : terms()) {
            if (term.name == name) {
                return term;
            }
        }
        ADD_FAILURE() << "no term " << name.toStdString();
        return terms().front();
    }

    // Installs a temporary trigger that aborts the given statement kind on a main-schema table
    // with the text "disk said no", which the editor's failure sentences then quote. The trigger
    // is always named refuse, so allow() must drop one before another can be made.
    void refuse(const QString& table, const QString& when) {
        db.database().execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE ") + when +
                              QStringLiteral(" ON main.") + table +
                              QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'disk said no'); END;"));
    }
    void allow() { db.database().execute(QStringLiteral("DROP TRIGGER temp.refuse;")); }

    // Declared before scope and editor because members are built in declaration order: the
    // database must be open before the scope takes it, and the scope before the editor takes its
    // core and setup parts.
    testing::OpenDatabase db;
    AppScope scope{db.database(), db.folder(),
                   Clock::fixedAt(QDateTime(QDate(2026, 3, 15), QTime(10, 0)))};
    TermsEditor editor{scope.core(), scope.setup()};
    Session year;
    qint64 classOne = 0;
    qint64 examFee = 0;
    qint64 sportsFee = 0;
};

TEST_F(TermsEditorTest, AddTermFillsTheSessionAndReusesTheSmallestFreeNumber) {
    // In the April 2025 to March 2026 session, each new term starts the month after the last one
    // ends and spans four months. The fourth finds only March 2026 left and is given that month
    // alone. Sort orders run 0 to 3.
    for (int count = 0; count < 4; ++count) {
        EXPECT_EQ(editor.addTerm(year), std::nullopt);
    }
    EXPECT_EQ(
        shown(),
        QStringList({"Term 1 2025-4..2025-7 2025-4 #0", "Term 2 2025-8..2025-11 2025-8 #1",
                     "Term 3 2025-12..2026-3 2025-12 #2", "Term 4 2026-3..2026-3 2026-3 #3"}));

    // Deleting Term 1 frees its name: the next term takes it rather than failing on Term 4.
    ASSERT_EQ(editor.remove(termNamed(QStringLiteral("Term 1"))), std::nullopt);
    // The session is still full, so the new term again gets March 2026 alone; only its name, the
    // freed Term 1, differs.
    EXPECT_EQ(editor.addTerm(year), std::nullopt);
    EXPECT_EQ(shown().last(), QStringLiteral("Term 1 2026-3..2026-3 2026-3 #3"));
    EXPECT_EQ(terms().size(), 4);

    // A term whose name is not "Term n" leaves every number free.
    ASSERT_EQ(editor.rename(termNamed(QStringLiteral("Term 2")), QStringLiteral("Final")),
              std::nullopt);
    // The names are now Term 3, Term 4, Term 1 and Final, so 2 is the smallest free number.
    EXPECT_EQ(editor.addTerm(year), std::nullopt);
    EXPECT_EQ(terms().last().name, QStringLiteral("Term 2"));

    // A session whose months cannot hold a term says so and writes nothing.
    Session backwards = year;
    backwards.endDate = QDate(2025, 2, 1);
    // The end date, February 2025, falls before the April 2025 start, leaving no month for a term.
    const TermsEditor::Result none = editor.addTerm(backwards);
    ASSERT_TRUE(none.has_value());
    EXPECT_EQ(none->sentence, QStringLiteral("The session 2025-26 has no months, so no term can be "
                                             "added to it. Check its dates on the Academic "
                                             "session step."));
    // Still five terms: the refused add wrote nothing.
    EXPECT_EQ(terms().size(), 5);

    // With wings, a term can go to the newest session of each.
    const auto session = [](qint64 id, const char* wing) {
        Session value;
        value.id = id;
        value.wing = QString::fromLatin1(wing);
        return value;
    };
    QList<qint64> offered;
    // With the list given newest first, the first session of each wing is kept in list order. That
    // gives ids 4 and 3, dropping the older 2 and 1.
    for (const Session& each :
         TermsEditor::sessionsForNewTerms({session(4, "Cambridge"), session(3, "Matric"),
                                           session(2, "Cambridge"), session(1, "Matric")})) {
        offered.append(*each.id);
    }
    EXPECT_EQ(offered, QList<qint64>({4, 3}));
}

TEST_F(TermsEditorTest, EditsAreWrittenAtOnceAndFailuresSayWhy) {
    ASSERT_EQ(editor.addTerm(year), std::nullopt);
    ASSERT_EQ(editor.addTerm(year), std::nullopt);
    // A copy, so its period stays the original one that the refused setPeriod is later compared
    // against.
    const Term first = termNamed(QStringLiteral("Term 1"));

    // Names: another term's is refused before writing, an empty one is stored.
    EXPECT_EQ(editor.rename(first, QStringLiteral("Term 2")),
              TermsEditor::Failure({QStringLiteral("Another term of this session is already "
                                                   "called \"Term 2\". Give this one a name of "
                                                   "its own."),
                                    true}));
    // The second field of Failure is true when the typed text itself was refused, as with this
    // clash, and false when only the write failed.
    EXPECT_EQ(terms().front().name, QStringLiteral("Term 1"));
    // An empty name clashes with nothing and is written as it is.
    EXPECT_EQ(editor.rename(first, QString()), std::nullopt);
    EXPECT_EQ(terms().front().name, QString());
    EXPECT_EQ(editor.rename(first, QStringLiteral("Mid-year")), std::nullopt);

    // A failed write says why and leaves the stored term as it was.
    refuse(QStringLiteral("terms"), QStringLiteral("UPDATE"));
    // copyWith changes only the billing year and month, to June 2025, keeping the term's months.
    const TermsEditor::Result failed =
        editor.setPeriod(termNamed(QStringLiteral("Mid-year")),
                         first.period.copyWith({.billingYear = 2025, .billingMonth = 6}));
    EXPECT_EQ(failed, TermsEditor::Failure({QStringLiteral("Could not save this term: disk said "
                                                           "no"),
                                            false}));
    // The refused UPDATE left the stored period equal to the one read before any edit.
    EXPECT_EQ(termNamed(QStringLiteral("Mid-year")).period, first.period);
    allow();
    EXPECT_EQ(editor.setPeriod(termNamed(QStringLiteral("Mid-year")),
                               first.period.copyWith({.billingYear = 2025, .billingMonth = 6})),
              std::nullopt);
    EXPECT_EQ(termNamed(QStringLiteral("Mid-year")).period.billingMonth, 6);

    // Charges: read as every amount box reads; a refused text writes nothing.
    const Term term = termNamed(QStringLiteral("Mid-year"));
    Provider<FeeGrid>& charges = scope.setup().termChargesProvider(*term.id);
    // Reads the amount for Class 1 and the exam fee from the provider's grid on each call. A
    // missing entry reads as a default Money.
    const auto charge = [&] { return charges.read().value(classOne).value(examFee); };
    EXPECT_EQ(editor.setCharge(term, classOne, examFee, QStringLiteral("1,200.50")), std::nullopt);
    // Amounts are held in hundredths of a rupee. "1,200.50" parses, thousands comma included, to
    // 1200.50 rupees, which is 120050.
    EXPECT_EQ(charge(), Money(120050));
    EXPECT_EQ(
        editor.setCharge(term, classOne, examFee, QStringLiteral("-5")),
        TermsEditor::Failure({QStringLiteral("A charge of Mid-year cannot be below zero."), true}));
    EXPECT_EQ(charge(), Money(120050));
    refuse(QStringLiteral("term_charges"), QStringLiteral("UPDATE"));
    const TermsEditor::Result chargeFailed =
        editor.setCharge(term, classOne, examFee, QStringLiteral("900"));
    ASSERT_TRUE(chargeFailed.has_value());
    // A database failure is not the text's fault, so textRefused is false.
    EXPECT_FALSE(chargeFailed->textRefused);
    EXPECT_EQ(chargeFailed->sentence,
              QStringLiteral("Could not save this term charge: disk said no"));
    EXPECT_EQ(charge(), Money(120050));
    allow();
    EXPECT_EQ(editor.setCharge(term, classOne, examFee, QString()), std::nullopt);
    EXPECT_EQ(charge(), Money()) << "an emptied box is a charge of 0";

    // A class's own dates, through the dialog's writes.
    Provider<PeriodMap>& own = scope.setup().termClassPeriodsProvider(*term.id);
    EXPECT_TRUE(own.read().isEmpty());
    // Storing the term's own period unchanged still creates a class row, as the provider then
    // reports.
    editor.setClassPeriod(term, classOne, term.period);
    EXPECT_EQ(own.read().value(classOne), term.period) << "unchanged months still count as own";
    refuse(QStringLiteral("term_class_periods"), QStringLiteral("DELETE"));
    // Unlike the Result-returning edits, clearing a class's dates lets the repository's exception
    // through when the delete is refused.
    EXPECT_THROW(editor.clearClassPeriod(term, classOne), AcademicsException);
    allow();
    editor.clearClassPeriod(term, classOne);
    EXPECT_TRUE(own.read().isEmpty());

    // Deleting a term takes its charges and dates with it, without asking.
    editor.setClassPeriod(term, classOne, term.period);
    ASSERT_EQ(editor.setCharge(term, classOne, examFee, QStringLiteral("500")), std::nullopt);
    refuse(QStringLiteral("terms"), QStringLiteral("DELETE"));
    // With the DELETE on terms refused, remove reports a failure and both terms stay.
    ASSERT_TRUE(editor.remove(term).has_value());
    EXPECT_EQ(terms().size(), 2);
    allow();
    EXPECT_EQ(editor.remove(term), std::nullopt);
    EXPECT_EQ(terms().size(), 1);
    // Adding the two counts checks in one query that no charge and no class dates outlive their
    // term.
    EXPECT_EQ(db.database().scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM term_charges) +"
                                                  " (SELECT COUNT(*) FROM term_class_periods);")),
              0);
}

TEST_F(TermsEditorTest, AClassGetsItsOwnMonthsOfASeasonalCharge) {
    // Edits the Sports Fee's per-class months through the same scope; results are read back
    // through feeHeadClassMonthsProvider.
    ClassMonthsEditor months(scope.core(), scope.setup());
    Provider<MonthMap>& own = scope.setup().feeHeadClassMonthsProvider(sportsFee);
    EXPECT_TRUE(own.read().isEmpty());
    // An empty month set is refused by throwing, not stored as a class with no months.
    EXPECT_THROW(months.setMonths(sportsFee, classOne, MonthSet()), SetupException);
    months.setMonths(sportsFee, classOne, {4, 9});
    EXPECT_EQ(own.read().value(classOne), MonthSet({4, 9}))
        << "the charge's own months, saved unchanged, are the class's own";
    months.setMonths(sportsFee, classOne, {6});
    EXPECT_EQ(own.read().value(classOne), MonthSet({6}));
    // followCharge removes the class's own months, so the class goes back to the head's months 4
    // and 9.
    months.followCharge(sportsFee, classOne);
    EXPECT_TRUE(own.read().isEmpty());
}

}  // namespace
}  // namespace nivora
