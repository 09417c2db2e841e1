/*
 * Runs AcademicsRepository on an opened database for the parts that tie classes, fee heads and
 * terms together. These are the class-by-head fee grid, the class's own months for seasonal heads,
 * term charges and each class's own term periods, moving a class to another session, the
 * percentage raise and cloning a session's structure. The fixture creates two sessions, two
 * classes in the first session and three fee heads through the repository, so every id is real.
 * Failing writes are checked to be all-or-nothing by comparing table contents before and after and
 * by checking that no transaction is left open.
 */
#include "core/academics/academics_exception.h"
#include "core/academics/academics_repository.h"
#include "core/database/database_exception.h"
#include "support/open_database.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nivora {
namespace {

// A session with two classes and three fee heads, through the repository itself.
class AcademicsStructureTest : public ::testing::Test {
protected:
    // Both classes belong to the first session. nextSession starts with no classes, so it can
    // serve as an empty target for cloning.
    void SetUp() override {
        session =
            repository.upsertSession(Session{std::nullopt, QStringLiteral("2025-26"), QString(),
                                             QDate(2025, 4, 1), QDate(2026, 3, 31), true});
        nextSession =
            repository.upsertSession(Session{std::nullopt, QStringLiteral("2026-27"), QString(),
                                             QDate(2026, 4, 1), QDate(2027, 3, 31), true});
        classOne = repository.upsertClass(
            SchoolClass{std::nullopt, QStringLiteral("Class 1"), QStringLiteral("A"), session, 1});
        nursery = repository.upsertClass(
            SchoolClass{std::nullopt, QStringLiteral("Nursery"), QStringLiteral("A"), session, 0});
        // Tuition and exam heads have no months. Heating is seasonal in all twelve, so each class
        // is charged it every month unless the class has months of its own.
        tuition = head(QStringLiteral("Tuition Fee"), FeeHeadKind::tuition, {});
        exams = head(QStringLiteral("Exam Fee"), FeeHeadKind::term, {});
        // April to March: every month of the session.
        heating = head(QStringLiteral("Heating"), FeeHeadKind::seasonal,
                       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    }

    // Inserts a head and returns its new id. Heads are active unless the caller says otherwise.
    qint64 head(const QString& name, FeeHeadKind kind, const MonthSet& months, bool active = true) {
        FeeHead value;
        value.name = name;
        value.kind = kind;
        value.activeMonths = months;
        value.isActive = active;
        return repository.upsertFeeHead(value);
    }
    // Every term made here has sort order 0, so listing order must come from the period.
    qint64 term(qint64 sessionId, const QString& name, TermPeriod period) {
        return repository.upsertTerm(Term{std::nullopt, sessionId, name, period, 0});
    }

    // The repository is declared after db, so db is built first and is already open when its
    // database is passed in.
    testing::OpenDatabase db;
    AcademicsRepository repository{db.database()};
    qint64 session = 0;
    qint64 nextSession = 0;
    qint64 classOne = 0;
    qint64 nursery = 0;
    qint64 tuition = 0;
    qint64 exams = 0;
    qint64 heating = 0;
};

TEST_F(AcademicsStructureTest, SavingTheGridTouchesOnlyTheCellsItNames) {
    // This first save writes three cells.
    repository.saveFeeGrid({{classOne, {{tuition, Money(300000)}, {exams, Money(50000)}}},
                            {nursery, {{tuition, Money(250000)}}}});
    // saveFeeGrid merges: this call moves classOne's tuition from 300000 to 320000 and adds
    // heating at 0. Exams and the whole nursery row stay. A zero amount is stored as a cell, not
    // treated as a removal.
    repository.saveFeeGrid({{classOne, {{tuition, Money(320000)}, {heating, Money(0)}}}});
    const FeeGrid expected = {
        {classOne, {{tuition, Money(320000)}, {exams, Money(50000)}, {heating, Money(0)}}},
        {nursery, {{tuition, Money(250000)}}}};
    EXPECT_EQ(repository.feeGrid(), expected);

    // A cell that cannot be written rolls back the cells before it.
    EXPECT_THROW(repository.saveFeeGrid({{nursery, {{tuition, Money(1)}, {999, Money(2)}}}}),
                 AcademicsException);
    // 999 is no fee head, so the second cell fails and nursery's tuition stays at 250000 instead
    // of 1.
    EXPECT_EQ(repository.feeGrid(), expected);
    // A failed save must not leave a transaction open on the shared database.
    EXPECT_FALSE(db.database().inTransaction());
}

TEST_F(AcademicsStructureTest, AClassOwnMonthsReplaceTheHeadsMonths) {
    // Class months override the head's months for that class only: classOne gets heating in May
    // and June, and nursery keeps all twelve.
    repository.setFeeHeadClassMonths(classOne, heating, {5, 6});
    // The map holds only classes that have months of their own.
    EXPECT_EQ(repository.feeHeadClassMonths(heating), (MonthMap{{classOne, MonthSet{5, 6}}}));
    for (const int month : {5, 6}) {
        EXPECT_EQ(repository.seasonalHeadsIn(month),
                  (SeasonalMap{{classOne, {heating}}, {nursery, {heating}}}))
            << month;
    }
    // April, July and March fall outside classOne's own {5, 6}, so only nursery is charged.
    for (const int month : {4, 7, 3}) {
        EXPECT_EQ(repository.seasonalHeadsIn(month), (SeasonalMap{{nursery, {heating}}})) << month;
    }

    // Clearing returns classOne to the head's twelve months, so July charges it again.
    repository.clearFeeHeadClassMonths(classOne, heating);
    EXPECT_EQ(repository.seasonalHeadsIn(7),
              (SeasonalMap{{classOne, {heating}}, {nursery, {heating}}}));

    // An empty set removes the row instead of storing no months.
    repository.setFeeHeadClassMonths(nursery, heating, {1});
    repository.setFeeHeadClassMonths(nursery, heating, {});
    // Setting the empty set after {1} left no row behind.
    EXPECT_EQ(db.database().scalar(QStringLiteral("SELECT COUNT(*) FROM fee_head_class_months;")),
              0);

    // Only active seasonal heads are charged by month.
    head(QStringLiteral("Old Heating"), FeeHeadKind::seasonal, {7}, false);
    head(QStringLiteral("Van"), FeeHeadKind::recurring, {7});
    EXPECT_EQ(repository.seasonalHeadsIn(7),
              (SeasonalMap{{classOne, {heating}}, {nursery, {heating}}}));
    // Month 0 matches no head.
    EXPECT_TRUE(repository.seasonalHeadsIn(0).isEmpty());
}

// termChargesIn(year, month) adds up charges across all terms billed in that month, even terms of
// different sessions. classOne's two April 2025 terms give 100000 + 20000 = 120000.
TEST_F(AcademicsStructureTest, TermChargesAreBilledInTheirMonthAcrossSessions) {
    const qint64 first = term(session, QStringLiteral("Term 1"), {2025, 4, 2025, 6, 2025, 4});
    // The same term name is allowed in another session, even with a period outside that session's
    // dates.
    const qint64 other = term(nextSession, QStringLiteral("Term 1"), {2025, 4, 2025, 6, 2025, 4});
    repository.setTermCharge(Money(100000), classOne, exams, first);
    repository.setTermCharge(Money(20000), classOne, exams, other);
    repository.setTermCharge(Money(80000), nursery, exams, first);
    // A zero charge is kept and listed like any other.
    repository.setTermCharge(Money(0), nursery, tuition, first);

    EXPECT_EQ(repository.termChargesIn(2025, 4),
              (FeeGrid{{classOne, {{exams, Money(120000)}}},
                       {nursery, {{tuition, Money(0)}, {exams, Money(80000)}}}}));

    // Nursery is billed for the first term in May instead.
    repository.setTermClassPeriod(first, nursery, {2025, 5, 2025, 7, 2025, 5});
    EXPECT_EQ(repository.termChargesIn(2025, 4), (FeeGrid{{classOne, {{exams, Money(120000)}}}}));
    EXPECT_EQ(repository.termChargesIn(2025, 5),
              (FeeGrid{{nursery, {{tuition, Money(0)}, {exams, Money(80000)}}}}));
    EXPECT_EQ(repository.termClassPeriods(first),
              (PeriodMap{{nursery, TermPeriod{2025, 5, 2025, 7, 2025, 5}}}));
    // Setting the period again replaces the row rather than adding one, so the billing month
    // becomes 6.
    repository.setTermClassPeriod(first, nursery, {2025, 6, 2025, 7, 2025, 6});
    EXPECT_EQ(repository.termClassPeriods(first).value(nursery).billingMonth, 6);
    repository.clearTermClassPeriod(first, nursery);
    EXPECT_TRUE(repository.termClassPeriods(first).isEmpty());

    // termChargeGrid lists a single term, so classOne shows 100000, not the 120000 summed across
    // terms. Setting nursery's exams again overwrites 80000 with 90000.
    repository.setTermCharge(Money(90000), nursery, exams, first);
    EXPECT_EQ(repository.termChargeGrid(first),
              (FeeGrid{{classOne, {{exams, Money(100000)}}},
                       {nursery, {{tuition, Money(0)}, {exams, Money(90000)}}}}));
}

TEST_F(AcademicsStructureTest, TermsAreListedByStartAndNeverChangeSession) {
    // Term 2 is created first, so listing by insertion would put it first.
    const qint64 second = term(session, QStringLiteral("Term 2"), {2025, 9, 2025, 12, 2025, 9});
    const qint64 first = term(session, QStringLiteral("Term 1"), {2025, 4, 2025, 8, 2025, 4});
    repository.setTermCharge(Money(1000), classOne, exams, second);
    repository.setTermClassPeriod(second, classOne, {2025, 10, 2025, 12, 2025, 10});

    // Terms come out ordered by start: Term 1 (April) before Term 2 (September).
    const QList<Term> terms = repository.terms();
    ASSERT_EQ(terms.size(), 2);
    EXPECT_EQ(terms.at(0).id, first);
    // Term equality compares every field, including the period and the sort order 0.
    EXPECT_EQ(terms.at(1),
              (Term{second, session, QStringLiteral("Term 2"), {2025, 9, 2025, 12, 2025, 9}, 0}));

    // An update of an existing term keeps its stored session. Only the other fields change, and
    // the same id comes back.
    Term moved = terms.at(1).copyWith({.name = QStringLiteral("Autumn")});
    moved.sessionId = nextSession;
    EXPECT_EQ(repository.upsertTerm(moved), second);
    EXPECT_EQ(repository.terms().at(1).sessionId, session);
    EXPECT_EQ(repository.terms().at(1).name, QStringLiteral("Autumn"));

    // A second "Term 1" in the same session is refused even with different dates.
    EXPECT_THROW(term(session, QStringLiteral("Term 1"), {2026, 1, 2026, 3, 2026, 1}),
                 AcademicsException);

    // Deleting a term also removes its charges and its class periods. Only the second term had
    // any, so both tables end up empty.
    repository.deleteTerm(second);
    EXPECT_EQ(repository.terms().size(), 1);
    EXPECT_EQ(db.database().scalar(QStringLiteral("SELECT COUNT(*) FROM term_charges;")), 0);
    EXPECT_EQ(db.database().scalar(QStringLiteral("SELECT COUNT(*) FROM term_class_periods;")), 0);
}

// Moved to another session, a class leaves the terms of the session it left: their charges and
// its own dates of them go, and nothing else of it. A class that only changes its name keeps
// them.
TEST_F(AcademicsStructureTest, AClassMovedToAnotherSessionLeavesItsOldTermsBehind) {
    const qint64 first = term(session, QStringLiteral("Term 1"), {2025, 4, 2025, 6, 2025, 4});
    const qint64 later = term(nextSession, QStringLiteral("Term 1"), {2026, 4, 2026, 6, 2026, 4});
    for (const qint64 classId : {classOne, nursery}) {
        repository.setTermCharge(Money(100000), classId, exams, first);
        repository.setTermClassPeriod(first, classId, {2025, 5, 2025, 6, 2025, 5});
    }
    repository.setTermCharge(Money(70000), classOne, exams, later);
    repository.saveFeeGrid({{classOne, {{tuition, Money(300000)}}}});
    repository.setFeeHeadClassMonths(classOne, heating, {5});
    // Each row is read as "term/class" in id order, so the before and after lists can be compared
    // directly.
    const auto termRows = [this](const char* table) {
        return db.column(QStringLiteral("SELECT term_id || '/' || class_id FROM %1 ORDER BY id;")
                             .arg(QString::fromLatin1(table)));
    };
    const QStringList periodsBefore = termRows("term_class_periods");

    // A rename within the same session leaves every period row as it was.
    repository.upsertClass(
        SchoolClass{nursery, QStringLiteral("Nursery Blue"), QStringLiteral("A"), session, 0});
    EXPECT_EQ(termRows("term_class_periods"), periodsBefore) << "renamed, not moved";

    // Moving classOne drops its charge and its own period for the first session's term. Its charge
    // on `later`, which already belongs to nextSession, stays, and so do nursery's rows.
    repository.upsertClass(
        SchoolClass{classOne, QStringLiteral("Class 1"), QStringLiteral("A"), nextSession, 1});
    EXPECT_EQ(termRows("term_charges"),
              QStringList({QStringLiteral("%1/%2").arg(first).arg(nursery),
                           QStringLiteral("%1/%2").arg(later).arg(classOne)}));
    EXPECT_EQ(termRows("term_class_periods"),
              QStringList({QStringLiteral("%1/%2").arg(first).arg(nursery)}));
    // Nursery's own period still makes May 2025 its billing month.
    EXPECT_EQ(repository.termChargesIn(2025, 5), (FeeGrid{{nursery, {{exams, Money(100000)}}}}));
    EXPECT_EQ(repository.termChargesIn(2026, 4), (FeeGrid{{classOne, {{exams, Money(70000)}}}}));
    // Fee cells and class months are not tied to a session, so they stay with the moved class.
    EXPECT_EQ(repository.feeGrid().value(classOne),
              (QMap<qint64, Money>{{tuition, Money(300000)}}));
    EXPECT_EQ(repository.feeHeadClassMonths(heating).value(classOne), MonthSet({5}));
}

// Per the cases, a zero raise returns the amount unchanged. Otherwise paisa below a whole rupee
// are dropped, the rupees are raised, and the result is rounded to a whole rupee with halves away
// from zero.
TEST(RaisedAmountTest, WholeRupeesRaisedExactlyWithHalvesAwayFromZero) {
    struct Case {
        qint64 paisa;
        double percent;
        qint64 expected;
    };
    const Case cases[] = {
        {123456, 0, 123456},                                            // unchanged, paisa included
        {123456, 10, 135700},                                           // 1,234 x 1.1 = 1,357.4
        {100100, 50, 150200},                                           // 1,501.5 rounds up
        {100000, -10, 90000}, {100000, 7.5, 107500}, {5000, 15, 5800},  // 57.5 rounds up
        {10000, 2.5, 10300},                // 102.5, which a real-number factor makes 102.49999...
        {10100, -50, 5100},                 // 50.5 rounds away from zero
        {-10100, -50, -5100}, {99, 10, 0},  // less than a rupee is cut before raising
    };
    for (const Case& c : cases) {
        // The repository takes the change as a whole number of hundredths of a percent: 7.5
        // becomes 750 and -50 becomes -5000.
        const qint64 hundredths = std::llround(c.percent * 100);
        EXPECT_EQ(AcademicsRepository::raisedAmount(Money(c.paisa), hundredths), Money(c.expected))
            << c.paisa << " at " << c.percent << "%";
    }
    // Raising the largest amount by 1% cannot fit in the result and must be reported rather than
    // returned.
    EXPECT_THROW(AcademicsRepository::raisedAmount(Money(std::numeric_limits<qint64>::max()), 100),
                 AcademicsException);
}

TEST_F(AcademicsStructureTest, CloningCopiesClassesAndRaisedFeesInOneGo) {
    repository.saveFeeGrid({{classOne, {{tuition, Money(5000)}, {exams, Money(10000)}}},
                            {nursery, {{tuition, Money(123456)}}}});
    repository.setFeeHeadClassMonths(classOne, heating, {5});
    const qint64 firstTerm = term(session, QStringLiteral("Term 1"), {2025, 4, 2025, 6, 2025, 4});
    repository.setTermCharge(Money(1000), classOne, exams, firstTerm);

    // The percent is 15. Nursery's 1234 rupees become 1419.1, which rounds to 1419 (141900).
    // classOne's 50 rupees become 57.5, which rounds up to 58 (5800), and its 100 become 115
    // (11500). The call returns the number of classes copied.
    EXPECT_EQ(repository.cloneStructureInto(15, session, nextSession), 2);

    // Copies are listed by sort order, so Nursery (0) comes before Class 1 (1), and each keeps its
    // sort order.
    const QList<SchoolClass> copies = repository.classes(nextSession);
    ASSERT_EQ(copies.size(), 2);
    EXPECT_EQ(copies.at(0).label(), QStringLiteral("Nursery - A"));
    EXPECT_EQ(copies.at(1).label(), QStringLiteral("Class 1 - A"));
    EXPECT_EQ(copies.at(1).sortOrder, 1);
    const FeeGrid grid = repository.feeGrid();
    EXPECT_EQ(grid.value(*copies.at(0).id), (QMap<qint64, Money>{{tuition, Money(141900)}}));
    EXPECT_EQ(grid.value(*copies.at(1).id),
              (QMap<qint64, Money>{{tuition, Money(5800)}, {exams, Money(11500)}}));
    // Months, terms and term charges stay with the old session.
    EXPECT_EQ(db.database().scalar(QStringLiteral("SELECT COUNT(*) FROM fee_head_class_months;")),
              1);
    // The only term charge is classOne's in the old session, and terms is still one row, so no
    // term was copied.
    EXPECT_EQ(db.database().scalar(QStringLiteral("SELECT COUNT(*) FROM term_charges;")), 1);
    EXPECT_EQ(db.database().scalar(QStringLiteral("SELECT COUNT(*) FROM terms;")), 1);
}

TEST_F(AcademicsStructureTest, CloningThatCannotFinishLeavesNothingBehind) {
    repository.saveFeeGrid(
        {{classOne, {{tuition, Money(5000)}}}, {nursery, {{tuition, Money(1)}}}});
    // Both counts are read as one "classes/class_fees" text, so a change to either shows up.
    const auto counts = [&] {
        return db.column(
            QStringLiteral("SELECT (SELECT COUNT(*) FROM classes) || '/' ||"
                           " (SELECT COUNT(*) FROM class_fees);"));
    };
    const QStringList before = counts();

    // A cut of 100% or more is refused, and so are -99.999 and NaN, all before any row is written.
    for (const double percent : {-100.0, -150.0, -99.999, std::nan("")}) {
        EXPECT_THROW(repository.cloneStructureInto(percent, session, nextSession),
                     AcademicsException)
            << percent;
    }
    try {
        // This checks the exact message. A missing throw is already caught by the loop above.
        repository.cloneStructureInto(-100, session, nextSession);
    } catch (const AcademicsException& error) {
        EXPECT_EQ(error.message(), QStringLiteral("The fee change must be more than -100%; a cut "
                                                  "of 100% or more leaves no fee."));
    }
    EXPECT_EQ(counts(), before);

    // Class 1 - A already exists in the target: the nursery copied before it is rolled back.
    repository.upsertClass(
        SchoolClass{std::nullopt, QStringLiteral("Class 1"), QStringLiteral("A"), nextSession, 5});
    // The new baseline includes the conflicting class just added to the target.
    const QStringList withTarget = counts();
    // Nursery is copied first. Then Class 1 - A clashes with the class already in the target, and
    // the whole clone is rolled back.
    EXPECT_THROW(repository.cloneStructureInto(10, session, nextSession), AcademicsException);
    EXPECT_EQ(counts(), withTarget);
    EXPECT_FALSE(db.database().inTransaction());

    // A session without classes copies nothing, even into a target that has classes.
    const qint64 empty =
        repository.upsertSession(Session{std::nullopt, QStringLiteral("Empty"), QString(),
                                         QDate(2030, 4, 1), QDate(2031, 3, 31), true});
    // With no classes to copy, nothing is written and the count is 0.
    EXPECT_EQ(repository.cloneStructureInto(10, empty, nextSession), 0);
    EXPECT_EQ(counts(), withTarget);
}

}  // namespace
}  // namespace nivora
