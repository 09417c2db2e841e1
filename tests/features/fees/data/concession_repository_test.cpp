/*
 * Tests ConcessionRepository, which keeps a student's discounts in concessions and the fee heads
 * each one covers in concession_heads, saving each with an approval from the fixture school. Tests
 * save or replace discounts built from discount(), then read them back through forStudent and raw
 * SQL. They check the stored fields, the list order, the months a discount counts as active, and
 * when replace overwrites a row or splits it in two. They also check when end may delete a
 * discount and when a billed month keeps it on record. Refusals are read as the sentence of a
 * ConcessionWriteException. Failures forced through a trigger must leave no row and no open
 * transaction.
 */
#include "features/fees/data/concession_repository.h"

#include "core/database/database.h"
#include "core/fmt.h"
#include "features/fees/domain/concession_write_exception.h"
#include "support/archive_rows.h"
#include "support/fixture_school.h"
#include "support/refusal.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>

#include <functional>

namespace nivora {
namespace {

// Returns the sentence of the ConcessionWriteException the action throws.
QString refusal(const std::function<void()>& action) {
    return testing::refusalOf<ConcessionWriteException>(action);
}

class ConcessionRepositoryTest : public ::testing::Test {
protected:
    // A discount of Ali's: 10% off tuition from April 2025, open-ended.
    Concession discount() const {
        // Percentages are kept in hundredths, so 1000 is 10%, 10000 is 100% and 10001 is refused
        // below.
        return Concession{.studentId = school.ali,
                          .kind = ConcessionKind::percent,
                          .value = 1000,
                          .headIds = {school.tuition},
                          .reason = QStringLiteral("Staff child"),
                          .activeFrom = QDate(2025, 4, 1)};
    }

    qint64 save(const Concession& concession) {
        // The approval comes from the school's owner, who the first test reads back as approverId.
        return repository().save(concession, school.approval());
    }

    Concession stored(qint64 id) {
        // Searches Ali's discounts only; a missing id fails the test and returns an empty
        // Concession.
        for (const Concession& concession : repository().forStudent(school.ali)) {
            if (concession.id == id) {
                return concession;
            }
        }
        ADD_FAILURE() << "no discount " << id;
        return {};
    }

    QStringList column(const QString& sql, qint64 id) {
        QStringList values;
        // Binds id to the statement's parameter and collects the first column of every row,
        // turning SQL NULL into the text NULL.
        Statement rows = school.database().prepare(sql);
        rows.bindAll(id);
        while (rows.step()) {
            values << (rows.isNull(0) ? QStringLiteral("NULL") : rows.text(0));
        }
        return values;
    }

    qint64 count(const QString& table) {
        return school.database().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table);
    }

    // Makes the next write to `table` fail inside the database, as a full disk would.
    void breakWritesTo(const QString& table, const QString& event = QStringLiteral("INSERT")) {
        // RAISE(ABORT) fails the statement with that message, which the repository's refusal then
        // quotes; the trigger is always named broken, so one fixture can set it only once.
        school.database().execute(QStringLiteral("CREATE TRIGGER broken BEFORE ") + event +
                                  QStringLiteral(" ON ") + table +
                                  QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'disk I/O error');"
                                                 " END;"));
    }

    ConcessionRepository& repository() { return school.concessions(); }

    testing::FixtureSchool school;
};

TEST_F(ConcessionRepositoryTest, SavesEveryFieldWithItsApprovalAndReadsItBack) {
    Concession given = discount();
    given.headIds = {school.tuition, school.computer};
    given.coversExtra = true;
    given.activeTo = QDate(2026, 3, 31);
    const qint64 id = save(given);

    // The repository fills in the id, the approving owner and the clock's time; every other field
    // must come back as given.
    Concession expected = given;
    expected.id = id;
    expected.approverId = school.owner;
    expected.approvedAt = school.clock().now();
    EXPECT_EQ(stored(id), expected);
    // Dates are stored as ISO text and covers_extra as 1; a discount saved this way has the source
    // manual.
    EXPECT_EQ(column(QStringLiteral("SELECT active_from || '|' || active_to || '|' ||"
                                    " covers_extra || '|' || source || '|' || kind || '|' ||"
                                    " scope FROM concessions WHERE id = ?;"),
                     id),
              QStringList{"2025-04-01|2026-03-31|1|manual|percent|tuition"});
    EXPECT_EQ(column(QStringLiteral("SELECT approved_at FROM concessions WHERE id = ?;"), id),
              QStringList{Fmt::stamp(school.clock().now())});
}

TEST_F(ConcessionRepositoryTest, ChecksComeFirstInTheirOrderAndWriteNothing) {
    struct Case {
        std::function<void(Concession&)> change;
        const char* sentence;
    };
    // This case has neither heads nor a value and gets the heads sentence, so heads are checked
    // before the value.
    const Case cases[] = {
        {[](Concession& c) {
             c.headIds.clear();
             c.value = 0;
         },
         "Pick at least one charge the discount comes off."},
        {[](Concession& c) { c.value = 0; }, "Enter how much the discount is."},
        {[](Concession& c) { c.value = 10001; }, "A percentage discount cannot be more than 100%."},
        {[](Concession& c) { c.activeTo = QDate(2025, 3, 31); },
         "The discount ends before it starts."},
    };
    // Both save and replace must refuse with the same sentence, and afterwards the row count and
    // the stored discount are as they were.
    const Concession current = stored(save(discount()));
    const qint64 before = count(QStringLiteral("concessions"));
    for (const Case& c : cases) {
        Concession refused = discount();
        c.change(refused);
        EXPECT_EQ(refusal([&] { save(refused); }), QString::fromUtf8(c.sentence));
        EXPECT_EQ(refusal([&] { repository().replace(current, refused, school.approval()); }),
                  QString::fromUtf8(c.sentence));
    }
    EXPECT_EQ(count(QStringLiteral("concessions")), before);
    EXPECT_EQ(stored(*current.id), current);

    // The edges that pass: exactly 100%, an end in the start month, and a fixed amount of
    // any size off extra charges without any head.
    Concession full = discount();
    full.value = 10000;
    full.activeTo = QDate(2025, 4, 1);
    EXPECT_GT(save(full), 0);
    Concession extraOnly = discount();
    extraOnly.kind = ConcessionKind::fixed;
    // A fixed amount has no 100% cap, and an empty head set passes once coversExtra is set.
    extraOnly.value = 5000000;
    extraOnly.headIds.clear();
    extraOnly.coversExtra = true;
    EXPECT_TRUE(stored(save(extraOnly)).headIds.empty());
}

TEST_F(ConcessionRepositoryTest, ListsAreOrderedAndActiveMonthsIncludeBothEnds) {
    Concession startsLastDay = discount();
    startsLastDay.activeFrom = QDate(2025, 3, 31);
    Concession endsFirstDay = discount();
    endsFirstDay.activeFrom = QDate(2025, 1, 1);
    endsFirstDay.activeTo = QDate(2025, 3, 1);
    Concession endedFebruary = discount();
    endedFebruary.activeFrom = QDate(2025, 1, 1);
    endedFebruary.activeTo = QDate(2025, 2, 28);
    Concession startsApril = discount();
    // Saved in this order, so the ids rise late, early, gone, april.
    const qint64 late = save(startsLastDay);
    const qint64 early = save(endsFirstDay);
    const qint64 gone = save(endedFebruary);
    const qint64 april = save(startsApril);

    QList<std::optional<qint64>> ids;
    for (const Concession& concession : repository().forStudent(school.ali)) {
        ids << concession.id;
    }
    // forStudent lists the latest start first: april (1 Apr), late (31 Mar), then the two 1 Jan
    // discounts with gone ahead of early.
    EXPECT_EQ(ids, (QList<std::optional<qint64>>{april, late, gone, early}));

    // On 15 March, early counts though it ended on 1 March and late though it starts on 31 March,
    // since a discount is active for every month it touches; gone ended in February and april
    // starts later.
    const QDate march(2025, 3, 15);
    ids.clear();
    for (const Concession& concession : repository().activeFor(school.ali, march).list) {
        ids << concession.id;
    }
    EXPECT_EQ(ids, (QList<std::optional<qint64>>{early, late}));

    // activeOn groups by student; in March only Ali has one among the fixture's students, and
    // activeFor gives him the same grouping.
    const QHash<qint64, StudentConcessions> inMarch = repository().activeOn(march);
    EXPECT_EQ(inMarch.keys(), QList<qint64>{school.ali});
    EXPECT_EQ(inMarch.value(school.ali), repository().activeFor(school.ali, march));

    const QHash<qint64, StudentConcessions> inMay = repository().activeOn(QDate(2025, 5, 1));
    // By May the fixture's own discounts for three other students are active too, one of them
    // covering two heads and one coming from the sibling source.
    EXPECT_EQ(inMay.size(), 4);
    EXPECT_EQ(inMay.value(school.bilal).list.constFirst().headIds,
              (std::set<qint64>{school.tuition, school.admission}));
    EXPECT_EQ(inMay.value(school.hina).list.constFirst().source, ConcessionSource::sibling);
    EXPECT_FALSE(repository().activeOn(QDate(2025, 7, 1)).contains(school.bilal));
}

TEST_F(ConcessionRepositoryTest, ReplacingFromTheSameOrAnEarlierMonthOverwritesTheRow) {
    const qint64 id = save(discount());
    Concession changed = discount();
    changed.value = 2500;
    changed.headIds = {school.computer};
    // 20 April is in the same month as the stored 1 April start, so replace keeps the id and
    // overwrites the row, heads included.
    changed.activeFrom = QDate(2025, 4, 20);
    EXPECT_EQ(repository().replace(stored(id), changed, school.approval()), id);
    EXPECT_EQ(stored(id).value, 2500);
    EXPECT_EQ(stored(id).headIds, std::set<qint64>{school.computer});
    EXPECT_EQ(column(QStringLiteral("SELECT fee_head_id FROM concession_heads"
                                    " WHERE concession_id = ?;"),
                     id),
              QStringList{QString::number(school.computer)});

    // An earlier start also overwrites, leaving a single row.
    changed.activeFrom = QDate(2025, 2, 1);
    EXPECT_EQ(repository().replace(stored(id), changed, school.approval()), id);
    EXPECT_EQ(stored(id).activeFrom, QDate(2025, 2, 1));
    EXPECT_EQ(repository().forStudent(school.ali).size(), 1);
}

TEST_F(ConcessionRepositoryTest, ReplacingFromALaterMonthEndsTheOldRowAndStartsANewOne) {
    const qint64 id = save(discount());
    Concession changed = discount();
    changed.value = 2000;
    // A June start is after April, so the old row ends on 31 May, the last day of the month
    // before, keeping its old value and heads, and a new open-ended row is written.
    changed.activeFrom = QDate(2025, 6, 15);
    const qint64 newId = repository().replace(stored(id), changed, school.approval());
    EXPECT_NE(newId, id);
    EXPECT_EQ(stored(id).activeTo, QDate(2025, 5, 31));
    EXPECT_EQ(stored(id).value, 1000);
    EXPECT_EQ(stored(id).headIds, std::set<qint64>{school.tuition});
    EXPECT_EQ(stored(newId).value, 2000);
    EXPECT_EQ(stored(newId).activeFrom, QDate(2025, 6, 15));
    EXPECT_FALSE(stored(newId).activeTo.has_value());
}

TEST_F(ConcessionRepositoryTest, ReplacingNeverLengthensADiscountThatHadEnded) {
    Concession ended = discount();
    ended.activeTo = QDate(2025, 5, 31);
    const qint64 id = save(ended);
    Concession changed = discount();
    // The old end of 31 May falls before 31 August, the day before the new start month, so it is
    // left as it was.
    changed.activeFrom = QDate(2025, 9, 1);
    repository().replace(stored(id), changed, school.approval());
    EXPECT_EQ(stored(id).activeTo, QDate(2025, 5, 31));

    // Ending later than the day before the new start is cut back to it.
    Concession endsLate = discount();
    endsLate.activeTo = QDate(2025, 12, 31);
    const qint64 lateId = save(endsLate);
    repository().replace(stored(lateId), changed, school.approval());
    EXPECT_EQ(stored(lateId).activeTo, QDate(2025, 8, 31));
}

TEST_F(ConcessionRepositoryTest, ReplacingAGoneDiscountIsRefusedAndWritesNothing) {
    const qint64 id = save(discount());
    const Concession current = stored(id);
    // Deleted outside the repository, so current describes a row that is gone; a same-month and a
    // later-month replace are both refused.
    school.database().execute(QStringLiteral("DELETE FROM concessions WHERE id = ?;"), id);
    Concession later = discount();
    later.activeFrom = QDate(2025, 9, 1);
    for (const Concession& updated : {discount(), later}) {
        EXPECT_EQ(refusal([&] { repository().replace(current, updated, school.approval()); }),
                  QStringLiteral("That discount no longer exists."));
    }
    EXPECT_TRUE(repository().forStudent(school.ali).isEmpty());
    // A refusal must not leave a transaction open.
    EXPECT_FALSE(school.database().inTransaction());
}

TEST_F(ConcessionRepositoryTest, EndingSetsTheLastDayOrDeletesADiscountNotYetStarted) {
    const qint64 id = save(discount());
    // end takes a month and sets the last day to that month's end: 1 June gives 30 June, and 1
    // April then shortens it to 30 April.
    repository().end(id, QDate(2025, 6, 1), school.approval());
    EXPECT_EQ(stored(id).activeTo, QDate(2025, 6, 30));
    repository().end(id, QDate(2025, 4, 1), school.approval());
    EXPECT_EQ(stored(id).activeTo, QDate(2025, 4, 30));

    // Nothing billed yet for April or later: a month before the start removes it.
    repository().end(id, QDate(2025, 3, 1), school.approval());
    EXPECT_TRUE(repository().forStudent(school.ali).isEmpty());
    // Deleting the discount also removes its rows in concession_heads.
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM concession_heads"
                                    " WHERE concession_id = ?;"),
                     id),
              QStringList{"0"});
}

TEST_F(ConcessionRepositoryTest, ADiscountOfABilledMonthIsNeverDeleted) {
    const qint64 id = save(discount());
    // A month before the discount and one after the end it is given below do not count.
    for (const int month : {3, 9}) {
        // These challans carry no items, so only Ali's id and their period month can tie them to
        // the discount.
        school.database().execute(
            QStringLiteral("INSERT INTO challans (challan_no, student_id, session_id, period_year,"
                           " period_month, issue_date, due_date)"
                           " VALUES (?, ?, ?, 2025, ?, '2025-03-01', '2025-03-10');"),
            QStringLiteral("X-%1").arg(month), school.ali, *school.session.id, month);
    }
    // Ending in August puts September outside; ending in February, before the April start, then
    // deletes the discount.
    repository().end(id, QDate(2025, 8, 1), school.approval());
    repository().end(id, QDate(2025, 2, 1), school.approval());
    EXPECT_TRUE(repository().forStudent(school.ali).isEmpty());

    // May is billed inside the months it covers: it keeps its approval on record.
    const qint64 billed = save(discount());
    // The September challan also falls inside this open-ended discount, yet the sentence names
    // May, the first billed month it covers.
    school.database().execute(
        QStringLiteral(
            "INSERT INTO challans (challan_no, student_id, session_id, period_year, period_month,"
            " issue_date, due_date) VALUES ('X-5', ?, ?, 2025, 5, '2025-05-01', '2025-05-10');"),
        school.ali, *school.session.id);
    const QString sentence = QStringLiteral(
        "May 2025 has already been billed, so this discount stays on record. End it with May "
        "2025 or a later month.");
    // The refused end leaves the discount open-ended and no transaction open.
    EXPECT_EQ(refusal([&] { repository().end(billed, QDate(2025, 3, 1), school.approval()); }),
              sentence);
    EXPECT_FALSE(stored(billed).activeTo.has_value());
    EXPECT_FALSE(school.database().inTransaction());

    // A challan carrying a share of it counts whatever its month, and the share stays.
    const qint64 shared = save(discount());
    // A tuition item of 200000 paisa with 20000 off goes on the March challan and is tied to
    // shared through challan_concessions.
    school.database().execute(QStringLiteral("INSERT INTO challan_items (challan_id, fee_head_id,"
                                             " description, amount, concession)"
                                             " SELECT id, ?, 'Tuition Fee', 200000, 20000"
                                             " FROM challans WHERE challan_no = 'X-3';"),
                              school.tuition);
    school.database().execute(
        QStringLiteral("INSERT INTO challan_concessions (challan_item_id, concession_id, source,"
                       " amount) VALUES (?, ?, 'manual', 20000);"),
        school.database().lastInsertRowId(), shared);
    // Ending in April is allowed, but ending before the start would delete it, which the March
    // share forbids. The suggested month is April, the discount's start, where the May case
    // suggested May, the billed month: the later of the two is offered.
    repository().end(shared, QDate(2025, 4, 1), school.approval());
    EXPECT_EQ(refusal([&] { repository().end(shared, QDate(2025, 1, 1), school.approval()); }),
              QStringLiteral("March 2025 has already been billed, so this discount stays on "
                             "record. End it with April 2025 or a later month."));
    EXPECT_EQ(count(QStringLiteral("challan_concessions")), 1);
}

// March 2025 was billed with the discount under 2024-25, and that session was archived: its
// challans left the live data, but the month stays billed and the discount on record. While
// the archive's challans have not been read from its file, the months it may hold keep the
// discount on record just the same.
TEST_F(ConcessionRepositoryTest, AMonthAnArchiveBilledKeepsItsDiscountOnRecord) {
    Concession fromMarch = discount();
    fromMarch.activeFrom = QDate(2025, 3, 1);
    // Starts in March so the older session's March challan falls inside it.
    const qint64 id = save(fromMarch);
    // Archiving takes the older session's challans out of the live tables, as the zero count
    // confirms.
    const ArchivedSession archived = school.archive(school.addOlderSession().id);
    ASSERT_EQ(count(QStringLiteral("challans")), 0);
    EXPECT_EQ(refusal([&] { repository().end(id, QDate(2025, 2, 1), school.approval()); }),
              QStringLiteral("March 2025 has already been billed, so this discount stays on "
                             "record. End it with March 2025 or a later month."));

    // Marks the archive's challans as not yet read from its file; the refusal then names the
    // session and the file path in the platform's separators.
    testing::forgetArchiveContents(school.database(), archived,
                                   QStringLiteral("2025-05-15T10:00:00.000"),
                                   testing::Forgotten::challans);
    EXPECT_EQ(refusal([&] { repository().end(id, QDate(2025, 2, 1), school.approval()); }),
              QStringLiteral("This discount cannot be taken off the record yet: the archive of "
                             "the session 2024-25 may hold months billed with it, and its file %1 "
                             "has not been read. Put that file back in the program's folder, "
                             "from a backup if need be, then close and reopen Nivora.")
                  .arg(QDir::toNativeSeparators(archived.filePath)));
    // Neither refusal moved the start.
    EXPECT_EQ(stored(id).activeFrom, QDate(2025, 3, 1));
}

TEST_F(ConcessionRepositoryTest, EndingAGoneDiscountOrAFailedEndSaysSo) {
    // 9999 is an id no discount has.
    EXPECT_EQ(refusal([&] { repository().end(9999, QDate(2025, 6, 1), school.approval()); }),
              QStringLiteral("That discount no longer exists."));
    const qint64 id = save(discount());
    // The UPDATE trigger's message is quoted in the refusal after a fixed lead-in.
    breakWritesTo(QStringLiteral("concessions"), QStringLiteral("UPDATE"));
    EXPECT_EQ(refusal([&] { repository().end(id, QDate(2025, 6, 1), school.approval()); }),
              QStringLiteral("Could not end the discount: disk I/O error"));
    EXPECT_FALSE(stored(id).activeTo.has_value());
}

TEST_F(ConcessionRepositoryTest, AFailedSaveOrChangeLeavesNoRowAndNoTransaction) {
    const qint64 id = save(discount());
    const qint64 before = count(QStringLiteral("concessions"));
    // Only concession_heads fails, so save writes its concessions row and then fails on the heads;
    // the unchanged count shows that row was rolled back.
    breakWritesTo(QStringLiteral("concession_heads"));

    EXPECT_EQ(refusal([&] { save(discount()); }),
              QStringLiteral("Could not save the discount: disk I/O error"));
    // A later start makes replace end the old row and insert a new one; the failure on the new
    // heads leaves the old row open-ended with its heads as they were.
    Concession later = discount();
    later.activeFrom = QDate(2025, 8, 1);
    EXPECT_EQ(refusal([&] { repository().replace(stored(id), later, school.approval()); }),
              QStringLiteral("Could not change the discount: disk I/O error"));

    EXPECT_EQ(count(QStringLiteral("concessions")), before);
    EXPECT_FALSE(stored(id).activeTo.has_value());
    EXPECT_EQ(stored(id).headIds, std::set<qint64>{school.tuition});
    EXPECT_FALSE(school.database().inTransaction());
}

TEST_F(ConcessionRepositoryTest, WriteWithinJoinsTheCallersTransaction) {
    Database& database = school.database();
    // The test opens its own transaction; writeWithin writes into it without committing, so the
    // rollback removes the sibling discount.
    database.execute(QStringLiteral("BEGIN;"));
    Concession sibling = discount();
    sibling.source = ConcessionSource::sibling;
    const qint64 id = repository().writeWithin(sibling);
    EXPECT_TRUE(database.inTransaction());
    EXPECT_EQ(stored(id).source, ConcessionSource::sibling);
    database.execute(QStringLiteral("ROLLBACK;"));
    EXPECT_TRUE(repository().forStudent(school.ali).isEmpty());
}

}  // namespace
}  // namespace nivora
