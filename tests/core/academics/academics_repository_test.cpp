/*
 * Tests AcademicsRepository's storage and listing on an opened database. It covers session order
 * and stored dates, class order across sessions, batch writes that let rows swap unique names or
 * sessions, the fields of fee heads as stored, refusals to update rows that are gone, and deleting
 * classes. The fixture helpers insert through the repository and return the new id. Tests then
 * check both what the repository lists and the raw rows read by SQL.
 */
#include "core/academics/academics_repository.h"

#include "core/academics/academics_exception.h"
#include "core/database/database_exception.h"
#include "core/format_exception.h"
#include "support/open_database.h"

#include <gtest/gtest.h>

#include <functional>

namespace nivora {
namespace {

class AcademicsRepositoryTest : public ::testing::Test {
protected:
    // The session ends one day before the same date a year later, so 1 April 2025 runs to 31 March
    // 2026.
    qint64 addSession(const QString& name, const QString& wing, QDate start) {
        return repository.upsertSession(
            Session{std::nullopt, name, wing, start, start.addYears(1).addDays(-1), true});
    }
    qint64 addClass(const QString& name, const QString& section, qint64 sessionId,
                    int sortOrder = 0) {
        return repository.upsertClass(
            SchoolClass{std::nullopt, name, section, sessionId, sortOrder});
    }
    // The head's other fields, such as months and short code, are left at their defaults.
    qint64 addHead(const QString& name, FeeHeadKind kind, bool active = true, int sortOrder = 0) {
        FeeHead head;
        head.name = name;
        head.kind = kind;
        head.isActive = active;
        head.sortOrder = sortOrder;
        return repository.upsertFeeHead(head);
    }
    // Turns classes into their "name - section" labels, so an order check is one list compare.
    static QStringList labels(const QList<SchoolClass>& classes) {
        QStringList texts;
        for (const SchoolClass& c : classes) {
            texts.append(c.label());
        }
        return texts;
    }

    testing::OpenDatabase db;
    AcademicsRepository repository{db.database()};
};

TEST_F(AcademicsRepositoryTest, SessionsAreStoredAndListedLatestFirstThenByWing) {
    const qint64 older = addSession(QStringLiteral("2024-25"), QString(), QDate(2024, 4, 1));
    const qint64 girls =
        addSession(QStringLiteral("2025-26"), QStringLiteral("Girls"), QDate(2025, 4, 1));
    const qint64 boys =
        addSession(QStringLiteral("2025-26"), QStringLiteral("Boys"), QDate(2025, 4, 1));
    // Updates the older session in place to make it inactive. Its dates are unchanged.
    repository.upsertSession(Session{older, QStringLiteral("2024-25"), QString(), QDate(2024, 4, 1),
                                     QDate(2025, 3, 31), false});

    // Newest start date comes first, then wing in alphabetical order: Boys before Girls within
    // 2025-26.
    const QList<Session> sessions = repository.sessions();
    ASSERT_EQ(sessions.size(), 3);
    EXPECT_EQ(sessions.at(0).id, boys);
    EXPECT_EQ(sessions.at(1).id, girls);
    // An empty wing reads back as an empty string.
    EXPECT_EQ(sessions.at(2), (Session{older, QStringLiteral("2024-25"), QStringLiteral(""),
                                       QDate(2024, 4, 1), QDate(2025, 3, 31), false}));
    // Dates are stored as yyyy-MM-dd text.
    EXPECT_EQ(db.database().scalarText(
                  QStringLiteral("SELECT start_date FROM sessions WHERE id = ?;"), girls),
              QStringLiteral("2025-04-01"));

    // The same name and wing twice is refused by the table.
    EXPECT_THROW(addSession(QStringLiteral("2025-26"), QStringLiteral("Boys"), QDate(2026, 4, 1)),
                 AcademicsException);

    // A stored date that is no date makes the list fail rather than show a wrong year.
    db.database().execute(
        QStringLiteral("UPDATE sessions SET end_date = '31/03/2025' WHERE id = ?;"), older);
    // The bad end date is in the 2024-25 row, which listing all sessions must read.
    EXPECT_THROW(repository.sessions(), FormatException);
}

TEST_F(AcademicsRepositoryTest, ClassesAreOrderedBySortOrderNameAndSectionAcrossSessions) {
    const qint64 first = addSession(QStringLiteral("2024-25"), QString(), QDate(2024, 4, 1));
    const qint64 second = addSession(QStringLiteral("2025-26"), QString(), QDate(2025, 4, 1));
    addClass(QStringLiteral("Class 2"), QStringLiteral("A"), second, 2);
    addClass(QStringLiteral("Class 1"), QStringLiteral("B"), first, 1);
    addClass(QStringLiteral("Class 1"), QStringLiteral("A"), second, 1);
    const qint64 moved = addClass(QStringLiteral("Nursery"), QStringLiteral("A"), first, 0);

    // Listing all classes orders by sort order, then name, then section, across sessions, so Class
    // 1 - A of the second session comes before Class 1 - B of the first.
    EXPECT_EQ(labels(repository.classes()),
              (QStringList{QStringLiteral("Nursery - A"), QStringLiteral("Class 1 - A"),
                           QStringLiteral("Class 1 - B"), QStringLiteral("Class 2 - A")}));
    // Passing a session id filters to that session with the same order.
    EXPECT_EQ(labels(repository.classes(first)),
              (QStringList{QStringLiteral("Nursery - A"), QStringLiteral("Class 1 - B")}));

    // A class can be moved to another session by an update.
    EXPECT_EQ(repository.upsertClass(
                  SchoolClass{moved, QStringLiteral("Nursery"), QStringLiteral("A"), second, 0}),
              moved);
    // The moved nursery now counts in the second session, beside its two classes.
    EXPECT_EQ(repository.classes(second).size(), 3);
}

// Written together, stored rows may trade places that are unique to one of them: two wings
// their names, two classes their names or their sessions. A place that a row outside the write
// keeps is still refused, and nothing of the write remains.
TEST_F(AcademicsRepositoryTest, RowsWrittenTogetherCanTradeTheirNames) {
    const QDate start(2025, 4, 1);
    const qint64 boys = addSession(QStringLiteral("2025-26"), QStringLiteral("Boys"), start);
    const qint64 girls = addSession(QStringLiteral("2025-26"), QStringLiteral("Girls"), start);
    // Both sessions share a name and dates, so copying the first listed one and changing only id
    // and wing gives a valid row for either.
    const auto session = [&](qint64 id, const char* wing) {
        Session value = repository.sessions().front();
        value.id = id;
        value.wing = QString::fromLatin1(wing);
        return value;
    };
    // Swapping the wings in one call succeeds where one row at a time would hit the name and wing
    // clash. The ids come back in input order.
    EXPECT_EQ(repository.upsertSessions({session(boys, "Girls"), session(girls, "Boys")}),
              (QList<qint64>{boys, girls}));
    EXPECT_EQ(
        db.column(QStringLiteral("SELECT id || ':' || wing FROM sessions ORDER BY id;")),
        QStringList({QStringLiteral("%1:Girls").arg(boys), QStringLiteral("%1:Boys").arg(girls)}));

    const qint64 one = addClass(QStringLiteral("Class 1"), QStringLiteral("A"), boys);
    const qint64 two = addClass(QStringLiteral("Class 2"), QStringLiteral("A"), boys);
    const qint64 ten = addClass(QStringLiteral("Class 10"), QStringLiteral("A"), boys);
    const qint64 otherTen = addClass(QStringLiteral("Class 10"), QStringLiteral("A"), girls);
    const auto row = [](std::optional<qint64> id, const char* name, qint64 sessionId) {
        return SchoolClass{id, QString::fromLatin1(name), QStringLiteral("A"), sessionId, 0};
    };
    // One and two swap names. Ten moves to girls while otherTen moves to boys, so they trade
    // sessions under the same name. The new Class 3 row gets a fresh id at the end.
    const QList<qint64> ids = repository.upsertClasses(
        {row(one, "Class 2", boys), row(two, "Class 1", boys), row(ten, "Class 10", girls),
         row(otherTen, "Class 10", boys), row(std::nullopt, "Class 3", boys)});
    ASSERT_EQ(ids.size(), 5);
    EXPECT_EQ(ids.mid(0, 4), (QList<qint64>{one, two, ten, otherTen}));
    const auto rows = [this] {
        return db.column(
            QStringLiteral("SELECT id || ':' || name || '/' || section || '/' ||"
                           " session_id FROM classes ORDER BY id;"));
    };
    const QStringList traded = rows();
    EXPECT_EQ(traded, QStringList({QStringLiteral("%1:Class 2/A/%2").arg(one).arg(boys),
                                   QStringLiteral("%1:Class 1/A/%2").arg(two).arg(boys),
                                   QStringLiteral("%1:Class 10/A/%2").arg(ten).arg(girls),
                                   QStringLiteral("%1:Class 10/A/%2").arg(otherTen).arg(boys),
                                   QStringLiteral("%1:Class 3/A/%2").arg(ids.at(4)).arg(boys)}));

    // Class 3 is not part of the write, so Class 1 cannot take its name.
    EXPECT_THROW(repository.upsertClasses({row(two, "Class 1B", boys), row(one, "Class 3", boys)}),
                 AcademicsException);
    // The whole batch is undone, including the first row, so two keeps "Class 1" rather than
    // "Class 1B".
    EXPECT_EQ(rows(), traded);
    EXPECT_FALSE(db.database().inTransaction());
}

TEST_F(AcademicsRepositoryTest, FeeHeadsKeepTheirKindMonthsAndShortCode) {
    addHead(QStringLiteral("Tuition Fee"), FeeHeadKind::tuition, true, 0);
    addHead(QStringLiteral("Old Van Fee"), FeeHeadKind::recurring, false, 1);
    FeeHead seasonal;
    seasonal.name = QStringLiteral("Heating Charges");
    seasonal.kind = FeeHeadKind::seasonal;
    // The short code is stored trimmed and upper-cased, months as their mask 1028, and the amount
    // in paisa.
    seasonal.shortCode = QStringLiteral("  ab ");
    seasonal.defaultAmount = Money(150050);
    seasonal.activeMonths = {3, 11};
    seasonal.sortOrder = 1;
    const qint64 seasonalId = repository.upsertFeeHead(seasonal);

    EXPECT_EQ(db.column(QStringLiteral("SELECT short_code || '|' || active_months || '|' ||"
                                       " default_amount FROM fee_heads WHERE id = ?;"),
                        seasonalId),
              QStringList{QStringLiteral("AB|1028|150050")});

    // Heating and Old Van share sort order 1, and Heating is listed before Old Van. Passing true
    // lists only active heads, hence two.
    const QList<FeeHead> all = repository.feeHeads();
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all.at(0).name, QStringLiteral("Tuition Fee"));
    EXPECT_EQ(all.at(1).name, QStringLiteral("Heating Charges"));
    EXPECT_EQ(all.at(1).activeMonths, (MonthSet{3, 11}));
    EXPECT_EQ(all.at(1).shortCode, QStringLiteral("AB"));
    EXPECT_EQ(all.at(1).defaultAmount, Money(150050));
    EXPECT_EQ(all.at(2).name, QStringLiteral("Old Van Fee"));
    EXPECT_FALSE(all.at(2).isActive);
    EXPECT_EQ(repository.feeHeads(true).size(), 2);

    // A blank short code is stored as NULL and reads back empty.
    seasonal.id = seasonalId;
    // Blanks only, which trim to nothing.
    seasonal.shortCode = QStringLiteral("   ");
    EXPECT_EQ(repository.upsertFeeHead(seasonal), seasonalId);
    // The helper shows the stored NULL as the text "NULL".
    EXPECT_EQ(
        db.column(QStringLiteral("SELECT short_code FROM fee_heads WHERE kind = 'seasonal';")),
        QStringList{QStringLiteral("NULL")});
    EXPECT_EQ(repository.feeHeads(true).at(1).shortCode, QStringLiteral(""));

    // A kind this version does not know reads as a once-a-session head.
    db.database().execute(QStringLiteral("PRAGMA ignore_check_constraints = ON;"));
    db.database().execute(QStringLiteral("UPDATE fee_heads SET kind = 'monthly' WHERE id = ?;"),
                          seasonalId);
    // The unknown text reads back as oneTime instead of failing the list.
    EXPECT_EQ(repository.feeHeads(true).at(1).kind, FeeHeadKind::oneTime);
}

// Each upsert with an id that matches no row throws, with a message naming the kind of row, and
// none of them inserts a new row.
TEST_F(AcademicsRepositoryTest, AnUpdateOfARowThatIsGoneFailsAndWritesNothing) {
    const qint64 session = addSession(QStringLiteral("2025-26"), QString(), QDate(2025, 4, 1));
    const qint64 schoolClass = addClass(QStringLiteral("Class 1"), QStringLiteral("A"), session);
    const qint64 head = addHead(QStringLiteral("Tuition Fee"), FeeHeadKind::tuition);
    const qint64 term = repository.upsertTerm(
        Term{std::nullopt, session, QStringLiteral("Term 1"), {2025, 4, 2025, 6, 2025, 4}, 0});
    // No row in any table has this id.
    const qint64 missing = 999;
    FeeHead ghostHead;
    ghostHead.id = missing;
    ghostHead.name = QStringLiteral("Ghost");

    struct Case {
        const char* what;
        // Each case wraps one upsert, so a single loop can check every kind of row.
        std::function<qint64()> upsert;
    };
    const Case cases[] = {
        {"session",
         [&] {
             return repository.upsertSession(Session{missing, QStringLiteral("X"), QString(),
                                                     QDate(2025, 4, 1), QDate(2026, 3, 31), true});
         }},
        {"class",
         [&] {
             return repository.upsertClass(
                 SchoolClass{missing, QStringLiteral("X"), QStringLiteral("A"), session, 0});
         }},
        {"fee head", [&] { return repository.upsertFeeHead(ghostHead); }},
        {"term",
         [&] {
             return repository.upsertTerm(
                 Term{missing, session, QStringLiteral("X"), {2025, 4, 2025, 4, 2025, 4}, 0});
         }},
    };
    for (const Case& c : cases) {
        try {
            c.upsert();
            ADD_FAILURE() << "an update of a missing " << c.what << " passed";
        } catch (const AcademicsException& error) {
            EXPECT_EQ(error.message(),
                      QStringLiteral("This %1 is no longer in the database. Reload the list and "
                                     "try again.")
                          .arg(QString::fromLatin1(c.what)));
        }
    }
    // Each table still holds only the one row made above.
    for (const char* table : {"sessions", "classes", "fee_heads", "terms"}) {
        EXPECT_EQ(db.database().scalar(
                      QStringLiteral("SELECT COUNT(*) FROM %1;").arg(QString::fromLatin1(table))),
                  1)
            << table;
    }
    // The existing rows are unchanged as well.
    EXPECT_EQ(repository.sessions().at(0).name, QStringLiteral("2025-26"));
    EXPECT_EQ(repository.classes().at(0).id, schoolClass);
    EXPECT_EQ(repository.feeHeads().at(0).id, head);
    EXPECT_EQ(repository.terms().at(0).id, term);
}

TEST_F(AcademicsRepositoryTest, AClassWithStudentsCannotBeDeletedAndAnEmptyOneTakesItsFees) {
    const qint64 session = addSession(QStringLiteral("2025-26"), QString(), QDate(2025, 4, 1));
    const qint64 taught = addClass(QStringLiteral("Class 1"), QStringLiteral("A"), session);
    const qint64 empty = addClass(QStringLiteral("Class 2"), QStringLiteral("A"), session);
    const qint64 head = addHead(QStringLiteral("Sports"), FeeHeadKind::seasonal);
    const qint64 term = repository.upsertTerm(
        Term{std::nullopt, session, QStringLiteral("Term 1"), {2025, 4, 2025, 6, 2025, 4}, 0});
    // Both classes get the same fee cell, class months, term charge and term period, so the
    // deletes can be compared.
    for (const qint64 classId : {taught, empty}) {
        repository.saveFeeGrid({{classId, {{head, Money(100000)}}}});
        repository.setFeeHeadClassMonths(classId, head, {5});
        repository.setTermCharge(Money(50000), classId, head, term);
        repository.setTermClassPeriod(term, classId, {2025, 5, 2025, 6, 2025, 5});
    }
    // The student is inserted directly by SQL into the taught class.
    db.database().execute(
        QStringLiteral(
            "INSERT INTO students (gr_no, full_name, father_name, class_id, admission_date)"
            " VALUES ('GR-1', 'Ali', 'Ahmed', ?, '2025-04-01');"),
        taught);

    try {
        // A class with a student is refused, and none of its rows go.
        repository.deleteClass(taught);
        FAIL() << "a class with a student was deleted";
    } catch (const AcademicsException& error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral("This class still has students, so it cannot be deleted."));
    }
    // An empty class is deleted along with its rows in every related table.
    repository.deleteClass(empty);

    EXPECT_EQ(labels(repository.classes()), QStringList{QStringLiteral("Class 1 - A")});
    // Each related table keeps only the taught class's row.
    for (const char* table :
         {"class_fees", "fee_head_class_months", "term_charges", "term_class_periods"}) {
        EXPECT_EQ(
            db.column(QStringLiteral("SELECT class_id FROM %1;").arg(QString::fromLatin1(table))),
            QStringList{QString::number(taught)})
            << table;
    }
}

}  // namespace
}  // namespace nivora
