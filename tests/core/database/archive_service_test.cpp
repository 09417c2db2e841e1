/*
 * Tests ArchiveService, which moves an ended and fully settled session's fee rows from the live
 * database into a file of its own in the storage folder, records that file in archived_sessions
 * and removes the rows from the live data. preview() reports the session's counts and totals and
 * names what blocks archiving, and archive() refuses with that same message. The record also keeps
 * the span of dates the file answers for, plus the receipt and challan numbers it took, so reports
 * and numbering still account for them. Each test uses a live database in a temp folder, FeeRows
 * to build sessions, and a clock fixed at 1 May 2025, 10:30:15.250. The failure tests check that
 * the live data is left as it was.
 */
#include "core/database/archive_service.h"

#include "core/database/app_database.h"
#include "core/database/archive_exception.h"
#include "core/database/migrations.h"
#include "core/utils/clock.h"
#include "fee_rows.h"
#include "support/faulty_vfs.h"
#include "support/query_rows.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <map>

namespace nivora {
namespace {

class ArchiveServiceTest : public ::testing::Test {
protected:
    // Members initialise in declaration order, so folder exists before live is opened inside it,
    // and service is built from live and the fixed clock.
    ArchiveServiceTest()
        : live(AppDatabase::openAt(folder.file(QStringLiteral("nivora.db")))),
          clock(Clock::fixedAt(QDateTime(QDate(2025, 5, 1), QTime(10, 30, 15, 250)))),
          rows(live),
          service(live, clock) {}

    qint64 count(const QString& sql, qint64 id) { return live.scalar(sql, id); }

    // Returns the ArchiveException message, or an empty string when archive() goes through, so
    // success and each refusal can be compared as strings.
    QString archiveFailure(qint64 sessionId) {
        try {
            service.archive(sessionId);
        } catch (const ArchiveException& error) {
            return error.message();
        }
        return QString();
    }

    // A settled session: two students, three challans fully paid, one with a charge edit.
    qint64 settledSession(const QString& name, const QString& wing) {
        const qint64 sessionId = rows.session(name, wing);
        const qint64 classId = rows.schoolClass(sessionId, name);
        const qint64 ali = rows.student(classId, QStringLiteral("Ali"));
        const qint64 sara = rows.student(classId, QStringLiteral("Sara"));
        const qint64 april = rows.challan(ali, sessionId, 2024, 4, 150000);
        rows.pay(april, 150000, QStringLiteral("R-1"));
        rows.edit(april);
        rows.pay(rows.challan(ali, sessionId, 2024, 5, 150000), 150000, QStringLiteral("R-2"));
        rows.pay(rows.challan(sara, sessionId, 2024, 4, 90000), 90000, QStringLiteral("R-3"));
        return sessionId;
    }

    testing::TempFolder folder;
    Database live;
    Clock clock;
    testing::FeeRows rows;
    ArchiveService service;
};

TEST_F(ArchiveServiceTest, PreviewCountsTheSessionAndNamesWhatStopsIt) {
    // A session with no challans is blocked before anything else is checked.
    const qint64 empty = rows.session(QStringLiteral("2026/27"));
    EXPECT_EQ(service.preview(empty).blocker,
              QStringLiteral("This session has no challans to archive yet."));

    const qint64 sessionId = settledSession(QStringLiteral("2024/25"), QString());
    const qint64 student = live.scalar(QStringLiteral("SELECT MIN(id) FROM students;"));
    // A fourth challan of 150050 paid only 50 leaves 150000 outstanding: billed 390000 + 150050 =
    // 540050, and collected 390000 + 50 = 390050.
    const qint64 unpaid = rows.challan(student, sessionId, 2024, 6, 150050);
    rows.pay(unpaid, 50, QStringLiteral("R-4"));

    const ArchivePreview preview = service.preview(sessionId);
    EXPECT_EQ(preview.name, QStringLiteral("2024/25"));
    EXPECT_EQ(preview.challans, 4);
    EXPECT_EQ(preview.payments, 4);
    EXPECT_EQ(preview.students, 2);
    EXPECT_EQ(preview.billed, Money(540050));
    EXPECT_EQ(preview.collected, Money(390050));
    EXPECT_EQ(preview.outstanding, Money(150000));
    // The 150000 outstanding is shown as Rs. 1,500/-, so amounts are kept in hundredths of a
    // rupee.
    const QString blocker = QStringLiteral(
        "Rs. 1,500/- is still outstanding in this session. Settle it, or carry it forward into "
        "the current session, before archiving.");
    EXPECT_EQ(preview.blocker, blocker);
    EXPECT_EQ(archiveFailure(sessionId), blocker);
    // A refused archive writes no file.
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("session_2024_25.db"))));

    // An unknown id is refused by archive() with a message and by preview() with an exception.
    EXPECT_EQ(archiveFailure(999), QStringLiteral("That session no longer exists."));
    EXPECT_THROW(service.preview(999), ArchiveException);
}

TEST_F(ArchiveServiceTest, ASettledSessionMovesIntoAVerifiedFileOfItsOwn) {
    const qint64 sessionId = settledSession(QStringLiteral("2024/25"), QStringLiteral("Matric"));
    // A second session with a challan of its own, used to show that archiving one session leaves
    // the other alone.
    const qint64 other = rows.session(QStringLiteral("2025/26"), QString(),
                                      QStringLiteral("2025-04-01"), QStringLiteral("2026-03-31"));
    const qint64 otherStudent = rows.student(rows.schoolClass(other), QStringLiteral("Zara"));
    rows.challan(otherStudent, other, 2025, 4, 70000);

    const ArchivedSession archived = service.archive(sessionId);
    // The file name joins the session name, with '/' turned to '_', and the wing after a '-'.
    const QString path = folder.file(QStringLiteral("session_2024_25-Matric.db"));
    // The record archive() returns carries no id, while the one read back through archives() does.
    EXPECT_FALSE(archived.id);
    EXPECT_EQ(archived.name, QStringLiteral("2024/25 (Matric)"));
    EXPECT_EQ(archived.filePath, path);
    EXPECT_EQ(archived.startDate, QDate(2024, 4, 1));
    // The dates are the session's own because every row here falls within it.
    EXPECT_EQ(archived.endDate, QDate(2025, 3, 31));
    EXPECT_EQ(archived.archivedAt, QDateTime(QDate(2025, 5, 1), QTime(10, 30, 15, 250)));
    // Two students, three challans with one item each, three payments with one allocation each,
    // and the single edit.
    const QMap<QString, qint64> counts{{QStringLiteral("students"), 2},
                                       {QStringLiteral("challans"), 3},
                                       {QStringLiteral("challan_items"), 3},
                                       {QStringLiteral("payments"), 3},
                                       {QStringLiteral("payment_allocations"), 3},
                                       {QStringLiteral("challan_item_edits"), 1}};
    EXPECT_EQ(archived.rowCounts, counts);

    // The archive file opens on its own, at the current version, holding the session.
    {
        Database file = Database::open(path, Database::OpenMode::ReadOnly);
        EXPECT_EQ(Migrations::userVersion(file), Migrations::latestVersion);
        EXPECT_EQ(file.scalar(QStringLiteral("SELECT COUNT(*) FROM challans;")), 3);
        EXPECT_EQ(file.scalar(QStringLiteral("SELECT SUM(amount) FROM payments;")), 390000);
        EXPECT_EQ(file.scalar(QStringLiteral("SELECT COUNT(*) FROM challan_item_edits;")), 1);
        EXPECT_EQ(file.scalar(QStringLiteral("SELECT COUNT(*) FROM students;")), 2);
        // The file holds both session rows, and foreign_key_check finds no dangling reference in
        // it.
        EXPECT_EQ(file.scalar(QStringLiteral("SELECT COUNT(*) FROM sessions;")), 2);
        EXPECT_EQ(file.scalarText(QStringLiteral("PRAGMA foreign_key_check;")), QString());
    }

    // The live database keeps the session, inactive, without its fee rows; the other session
    // is untouched.
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM challans WHERE session_id = ?;"), sessionId), 0);
    // The one item left is Zara's, from the other session.
    EXPECT_EQ(live.scalar(QStringLiteral("SELECT COUNT(*) FROM challan_items;")), 1);
    EXPECT_EQ(live.scalar(QStringLiteral("SELECT COUNT(*) FROM payments;")), 0);
    EXPECT_EQ(live.scalar(QStringLiteral("SELECT COUNT(*) FROM challan_item_edits;")), 0);
    // Students stay live: Ali and Sara are joined by Zara.
    EXPECT_EQ(live.scalar(QStringLiteral("SELECT COUNT(*) FROM students;")), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT is_active FROM sessions WHERE id = ?;"), sessionId), 0);

    const QList<ArchivedSession> all = service.archives();
    ASSERT_EQ(all.size(), 1);
    EXPECT_TRUE(all.first().id);
    EXPECT_EQ(all.first().rowCounts, counts);
    EXPECT_TRUE(all.first().fileExists());
    // row_counts is stored as JSON, with keys in the order the tables were copied.
    EXPECT_EQ(live.scalarText(QStringLiteral("SELECT row_counts FROM archived_sessions;")),
              QStringLiteral(R"({"students":2,"challans":3,"challan_items":3,"payments":3,)"
                             R"("payment_allocations":3,"challan_item_edits":1})"));
    // archived_at keeps the clock's milliseconds.
    EXPECT_EQ(live.scalarText(QStringLiteral("SELECT archived_at FROM archived_sessions;")),
              QStringLiteral("2025-05-01T10:30:15.250"));

    // Run again, the session has no challans left, so it is refused as empty.
    EXPECT_EQ(archiveFailure(sessionId),
              QStringLiteral("This session has no challans to archive yet."));
}

// A session still running would be billed again for the months whose challans had left.
TEST_F(ArchiveServiceTest, ASessionIsArchivedOnlyOnceItHasEnded) {
    struct Case {
        const char* end;
        std::optional<QString> blocker;
    };
    // An end on 1 May, the clock's own day, blocks archiving; an end on 30 April lets it through.
    // So a session can be archived from the day after it ends.
    const Case cases[] = {
        {"2025-05-01",
         QStringLiteral("This session has not ended yet: it runs until 01/05/2025, and can be "
                        "archived from the day after.")},
        {"2025-04-30", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end);
        const qint64 sessionId = settledSession(QString::fromLatin1(c.end), QString());
        live.execute(QStringLiteral("UPDATE sessions SET end_date = ? WHERE id = ?;"),
                     QString::fromLatin1(c.end), sessionId);
        EXPECT_EQ(service.preview(sessionId).blocker, c.blocker);
        if (c.blocker) {
            EXPECT_EQ(archiveFailure(sessionId), *c.blocker);
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM challans WHERE session_id = ?;"),
                            sessionId),
                      3);
            EXPECT_EQ(live.scalar(QStringLiteral("SELECT COUNT(*) FROM archived_sessions;")), 0);
            // A refused archive leaves no session_* file in the folder.
            EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("session_*")}), QStringList());
        } else {
            EXPECT_EQ(archiveFailure(sessionId), QString());
        }
    }
}

// Everything on the session's challans leaves with it, whatever its date: a March challan paid
// in April, an advance taken before the session began, its refund after it ended. The days the
// archive answers for take in all of them, so a report over any of those days reads it.
// Start-up mends a record written before that, and names the session it holds.
TEST_F(ArchiveServiceTest, TheRecordAnswersForEveryDateThatMoved) {
    const qint64 sessionId = rows.session(QStringLiteral("2024/25"));
    const qint64 ali = rows.student(rows.schoolClass(sessionId), QStringLiteral("Ali"));
    const qint64 credit = rows.advance(ali, sessionId, 60000, QStringLiteral("R-1"));
    const qint64 march = rows.challan(ali, sessionId, 2025, 3, 100000);
    rows.pay(march, 50000, QStringLiteral("R-1"), credit);
    rows.pay(march, 50000, QStringLiteral("R-2"));
    // Moves the advance to before the session and both the second payment and the refund to after
    // it, so the covered span must widen to 20 March 2024 through 9 April 2025.
    live.execute(QStringLiteral("UPDATE advance_credits SET received_on = '2024-03-20';"));
    live.execute(
        QStringLiteral("UPDATE payments SET paid_on = '2025-04-03'"
                       " WHERE receipt_no = 'R-2';"));
    live.execute(
        QStringLiteral("INSERT INTO advance_refunds (credit_id, student_id, amount,"
                       " refunded_on, method, reason, refunded_by)"
                       " VALUES (?, ?, 10000, '2025-04-09', 'cash', 'Left over', 'Nadia');"),
        credit, ali);

    const ArchivedSession archived = service.archive(sessionId);
    EXPECT_EQ(archived.startDate, QDate(2024, 3, 20));
    EXPECT_EQ(archived.endDate, QDate(2025, 4, 9));
    const QString record = QStringLiteral(
        "SELECT start_date || ' ' || end_date || ' ' || COALESCE(session_id, 'none')"
        " FROM archived_sessions;");
    const QString covered = QStringLiteral("2024-03-20 2025-04-09 %1").arg(sessionId);
    EXPECT_EQ(live.scalarText(record), covered);
    // Each end of the widened span counts as inside it, the last day and the first day alike.
    EXPECT_EQ(service.archivesInRange(QDate(2025, 4, 9), QDate(2025, 4, 30)).size(), 1);
    EXPECT_EQ(service.archivesInRange(QDate(2024, 3, 1), QDate(2024, 3, 20)).size(), 1);

    // As an older version recorded it: the session's own dates, no session, and its file not
    // yet read.
    const QString asBefore = QStringLiteral("UPDATE archived_sessions SET contents_read = 0;");
    live.execute(
        QStringLiteral("UPDATE archived_sessions SET start_date = '2024-04-01',"
                       " end_date = '2025-03-31', session_id = NULL;"));
    live.execute(asBefore);
    // contents_read = 0 makes upgradeArchives read the file again, which restores the widened span
    // and the session id.
    AppDatabase::upgradeArchives(live, folder.path());
    EXPECT_EQ(live.scalarText(record), covered);
    // Only ever wider.
    live.execute(QStringLiteral("UPDATE archived_sessions SET start_date = '2024-01-01';"));
    live.execute(asBefore);
    AppDatabase::upgradeArchives(live, folder.path());
    EXPECT_EQ(live.scalarText(record), QStringLiteral("2024-01-01 2025-04-09 %1").arg(sessionId));
}

// Every receipt and challan number that leaves the live data is counted, with the record, in
// each month it is dated in, as the receipt numbering counts the live ones: a receipt whose
// advance came in April and was drawn in May counts in both months, a counter discount in the
// month it was given.
TEST_F(ArchiveServiceTest, TheRecordCountsTheNumbersItTookOfEachMonth) {
    const qint64 sessionId = rows.session(QStringLiteral("2024/25"));
    const qint64 classId = rows.schoolClass(sessionId);
    const qint64 ali = rows.student(classId, QStringLiteral("Ali"));
    const qint64 sara = rows.student(classId, QStringLiteral("Sara"));
    // Received on 20 April 2024; every payment is dated 10 May 2024.
    const qint64 credit = rows.advance(ali, sessionId, 50000, QStringLiteral("R-1"));
    rows.pay(rows.challan(ali, sessionId, 2024, 4, 50000), 50000, QStringLiteral("R-1"), credit);
    rows.pay(rows.challan(ali, sessionId, 2024, 5, 30000), 30000, QStringLiteral("R-2"));
    const qint64 sarasApril = rows.challan(sara, sessionId, 2024, 4, 90000);
    rows.pay(sarasApril, 80000, QStringLiteral("R-2"));
    // Gives Sara's April item a counter waiver R-3 dated June, and lowers the concession and net
    // payable to 80000 so that her 80000 payment settles the challan.
    live.execute(QStringLiteral("INSERT INTO payment_waivers (receipt_no, challan_item_id,"
                                " amount, given_on) VALUES ('R-3', ?, 10000, '2024-06-01');"),
                 rows.itemOf(sarasApril));
    live.execute(QStringLiteral("UPDATE challan_items SET concession = 10000 WHERE id = ?;"),
                 rows.itemOf(sarasApril));
    live.execute(QStringLiteral("UPDATE challans SET concession_total = 10000,"
                                " net_payable = 80000 WHERE id = ?;"),
                 sarasApril);

    service.archive(sessionId);
    // Challans: two in April 2024 (Ali's and Sara's) and one in May. Receipts: R-1 in April,
    // counted by its advance date; R-1 and R-2 in May; R-3 in June, counted by its waiver date.
    EXPECT_EQ(testing::queryRows(
                  live, QStringLiteral("SELECT n.kind, n.period_year, n.period_month,"
                                       " n.numbers FROM archived_numbers n"
                                       " JOIN archived_sessions a ON a.id = n.archive_id"
                                       " ORDER BY n.kind, n.period_year, n.period_month;")),
              (QStringList{"challan|2024|4|2", "challan|2024|5|1", "receipt|2024|4|1",
                           "receipt|2024|5|2", "receipt|2024|6|1"}));
    // And every number with each date it bears, so none is given again and no receipt it holds
    // in part is voided in part.
    EXPECT_EQ(testing::queryRows(live, QStringLiteral("SELECT receipt_no, paid_on FROM"
                                                      " archived_receipts ORDER BY 1, 2;")),
              (QStringList{"R-1|2024-04-20", "R-1|2024-05-10", "R-2|2024-05-10",
                           "R-3|2024-06-01"}));
}

TEST_F(ArchiveServiceTest, ArchivesInRangeCountsBothEndsAsInside) {
    // Three records, the last with an unreadable archived_at and row_counts, to show a damaged
    // record is still listed.
    live.execute(QStringLiteral(
        "INSERT INTO archived_sessions (session_name, file_path, start_date, end_date,"
        " archived_at, row_counts, contents_read) VALUES"
        " ('2022/23', '/a/2022.db', '2022-04-01', '2023-03-31', '2023-05-01T10:00:00.000', '{}',"
        "  1),"
        " ('2023/24', '/a/2023.db', '2023-04-01', '2024-03-31', '2024-05-01T10:00:00.000', '{}',"
        "  1),"
        " ('2021/22', '/a/2021.db', '2021-04-01', '2022-03-31', 'damaged', 'not json', 1);"));
    const auto names = [](const QList<ArchivedSession>& sessions) {
        QStringList result;
        for (const ArchivedSession& session : sessions) {
            result.append(session.name);
        }
        return result;
    };
    // Listed newest start first, the damaged record included.
    EXPECT_EQ(names(service.archives()),
              (QStringList{QStringLiteral("2023/24"), QStringLiteral("2022/23"),
                           QStringLiteral("2021/22")}));
    // 31 March to 1 April 2023 touches the last day of 2022/23 and the first day of 2023/24, so
    // both are included.
    EXPECT_EQ(names(service.archivesInRange(QDate(2023, 3, 31), QDate(2023, 4, 1))),
              (QStringList{QStringLiteral("2023/24"), QStringLiteral("2022/23")}));
    EXPECT_EQ(names(service.archivesInRange(QDate(2024, 4, 1), QDate(2024, 12, 31))),
              QStringList());
    EXPECT_EQ(names(service.archivesInRange(QDate(2020, 1, 1), QDate(2021, 4, 1))),
              QStringList{QStringLiteral("2021/22")});
    // No file exists at /a/2021.db, so fileExists() is false for it.
    EXPECT_FALSE(service.archives().last().fileExists());

    // A record whose file has not been read bears only its session's dates, while the file
    // may hold a payment after them, up to the day it was made, or an advance before them.
    live.execute(QStringLiteral(
        "UPDATE archived_sessions SET contents_read = 0 WHERE session_name = '2022/23';"));
    // Unread, 2022/23 now meets 20–30 April 2023, past its end, and a range in 2020–21, before its
    // start. It does not meet 2–31 May 2023, which lies after it was archived on 1 May.
    EXPECT_EQ(names(service.archivesInRange(QDate(2023, 4, 20), QDate(2023, 4, 30))),
              (QStringList{QStringLiteral("2023/24"), QStringLiteral("2022/23")}));
    EXPECT_EQ(names(service.archivesInRange(QDate(2020, 1, 1), QDate(2021, 4, 1))),
              (QStringList{QStringLiteral("2022/23"), QStringLiteral("2021/22")}));
    EXPECT_EQ(names(service.archivesInRange(QDate(2023, 5, 2), QDate(2023, 5, 31))),
              QStringList{QStringLiteral("2023/24")});
}

TEST_F(ArchiveServiceTest, AdvancesStayWhereLivePaymentsStillNeedThem) {
    const qint64 sessionId = rows.session(QStringLiteral("2024/25"));
    const qint64 classId = rows.schoolClass(sessionId);
    const qint64 ali = rows.student(classId, QStringLiteral("Ali"));
    const qint64 newcomer = rows.student(classId, QStringLiteral("Newcomer"));

    // Used up inside the session: leaves with it.
    const qint64 usedUp = rows.advance(ali, sessionId, 50000, QStringLiteral("R-10"));
    rows.pay(rows.challan(ali, sessionId, 2024, 4, 50000), 50000, QStringLiteral("R-10"), usedUp);
    // Taken this session for a student first billed next session, still holding money: it
    // stays live only.
    const qint64 waiting = rows.advance(newcomer, sessionId, 10000, QStringLiteral("R-13"));

    // Archives the session holding both advances, the used-up one and the waiting one.
    service.archive(sessionId);

    QList<qint64> kept;
    Statement read = live.prepare(QStringLiteral("SELECT id FROM advance_credits ORDER BY id;"));
    while (read.step()) {
        kept.append(read.integer(0));
    }
    // Only the waiting advance stays in the live data.
    EXPECT_EQ(kept, (QList<qint64>{waiting}));

    Database file = Database::open(folder.file(QStringLiteral("session_2024_25.db")),
                                   Database::OpenMode::ReadOnly);
    Statement archived =
        file.prepare(QStringLiteral("SELECT id FROM advance_credits ORDER BY id;"));
    QList<qint64> copied;
    while (archived.step()) {
        copied.append(archived.integer(0));
    }
    // The used-up advance goes into the file together with the payment drawn from it.
    EXPECT_EQ(copied, (QList<qint64>{usedUp}));
    EXPECT_EQ(file.scalar(QStringLiteral("SELECT COUNT(*) FROM payments"
                                         " WHERE credit_id IS NOT NULL;")),
              1);
    // Only Ali is copied; Newcomer, with no challan in this session, is not.
    EXPECT_EQ(file.scalar(QStringLiteral("SELECT COUNT(*) FROM students;")), 1);
}

// Archiving must never leave an advance live while payments drawn from it leave: its
// remaining money would grow by the archived draws and could be drawn a second time.
TEST_F(ArchiveServiceTest, AdvancesSplitAcrossTheArchiveStopIt) {
    const qint64 previous =
        rows.session(QStringLiteral("2023/24"), QString(), QStringLiteral("2023-04-01"),
                     QStringLiteral("2024-03-31"));
    const qint64 sessionId = rows.session(QStringLiteral("2024/25"));
    const qint64 next = rows.session(QStringLiteral("2025/26"), QString(),
                                     QStringLiteral("2025-04-01"), QStringLiteral("2026-03-31"));
    const qint64 classId = rows.schoolClass(sessionId);
    const qint64 sara = rows.student(classId, QStringLiteral("Sara"));
    const QString blocker = QStringLiteral(
        "Some challans of this session were paid from advances that belong to another "
        "session, still hold money, or also pay challans of another session. Those "
        "advances must be used up or refunded within one session before it is archived.");

    struct Case {
        const char* name;
        qint64 creditSession;
        qint64 amount;
        qint64 drawnHere;
        qint64 drawnNext;
    };
    // First, credit taken in 2023/24; then 10000 still left over; then 10000 drawn for a 2025/26
    // challan.
    const Case cases[] = {
        {"taken last session", previous, 30000, 30000, 0},
        {"money left", sessionId, 30000, 20000, 0},
        {"also drawn next session", sessionId, 30000, 20000, 10000},
    };
    // Each case bills a new month, so its challans never clash with an earlier case's period.
    int month = 4;
    for (const Case& c : cases) {
        const qint64 credit = rows.advance(sara, c.creditSession, c.amount, QStringLiteral("R-20"));
        const qint64 here = rows.challan(sara, sessionId, 2024, month, c.drawnHere);
        rows.pay(here, c.drawnHere, QStringLiteral("R-20"), credit);
        qint64 nextChallan = 0;
        if (c.drawnNext > 0) {
            nextChallan = rows.challan(sara, next, 2025, month, c.drawnNext);
            rows.pay(nextChallan, c.drawnNext, QStringLiteral("R-20"), credit);
        }
        EXPECT_EQ(service.preview(sessionId).blocker, blocker) << c.name;
        EXPECT_EQ(archiveFailure(sessionId), blocker) << c.name;
        // The session's one challan is still live after the refusal.
        EXPECT_EQ(
            count(QStringLiteral("SELECT COUNT(*) FROM challans WHERE session_id = ?;"), sessionId),
            1)
            << c.name;
        // Removes the case's challans and advance so the next case starts clean; when there is no
        // next challan its id is 0 and matches no row.
        live.execute(QStringLiteral("DELETE FROM challans WHERE id IN (?, ?);"), here, nextChallan);
        live.execute(QStringLiteral("DELETE FROM advance_credits WHERE id = ?;"), credit);
        ++month;
    }
}

TEST_F(ArchiveServiceTest, SessionsWhoseNamesClashGetFilesOfTheirOwn) {
    const qint64 first = settledSession(QStringLiteral("2024/25"), QString());
    service.archive(first);
    const QString firstPath = folder.file(QStringLiteral("session_2024_25.db"));
    QFile firstFile(firstPath);
    ASSERT_TRUE(firstFile.open(QIODevice::ReadOnly));
    const QByteArray firstBytes = firstFile.readAll();
    firstFile.close();

    // "2024_25" comes out as the same file name as "2024/25".
    const qint64 second = settledSession(QStringLiteral("2024_25"), QString());
    const ArchivedSession archived = service.archive(second);
    // The clashing name gets _2 added instead of replacing the first file.
    EXPECT_EQ(archived.filePath, folder.file(QStringLiteral("session_2024_25_2.db")));

    ASSERT_TRUE(firstFile.open(QIODevice::ReadOnly));
    // The first archive file is byte for byte as it was.
    EXPECT_EQ(firstFile.readAll(), firstBytes);
    EXPECT_EQ(service.archives().size(), 2);
    // Spaces, parentheses, '&' and the non-ASCII 'Ü' each become '_', which gives "Year_1__A_B_"
    // and "_nit", joined by '-'.
    EXPECT_EQ(ArchiveService::fileNameFor(QStringLiteral("Year 1 (A&B)"), QStringLiteral("Ünit")),
              QStringLiteral("session_Year_1__A_B_-_nit.db"));
}

TEST_F(ArchiveServiceTest, AStaleUnrecordedFileIsReplaced) {
    const qint64 sessionId = settledSession(QStringLiteral("2024/25"), QString());
    const QString path = folder.file(QStringLiteral("session_2024_25.db"));
    QFile stale(path);
    // A file left at the target path with no record behind it.
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("half a file from a run that stopped");
    stale.close();

    // The unrecorded file is overwritten at the same path rather than pushed aside to a _2 name.
    EXPECT_EQ(service.archive(sessionId).filePath, path);
    Database file = Database::open(path, Database::OpenMode::ReadOnly);
    EXPECT_EQ(file.scalar(QStringLiteral("SELECT COUNT(*) FROM challans;")), 3);
}

TEST_F(ArchiveServiceTest, AFailedStepLeavesTheLiveDataAsItWas) {
    struct Case {
        const char* name;
        const char* sabotage;
        const char* messageStart;
        bool fileRemains;
    };
    const Case cases[] = {
        // An item pointing at a fee head that is gone: the archive refuses the row.
        {"copy", "UPDATE challan_items SET fee_head_id = 78;",
         "Could not write the archive file: FOREIGN KEY constraint failed", true},
        {"delete",
         "CREATE TRIGGER keep BEFORE DELETE ON challans BEGIN SELECT RAISE(ABORT, 'held'); END;",
         "The archive file was written and verified, but the live rows could not be removed: "
         "held. Nothing is lost. Run the archive again.",
         true},
        {"record",
         "CREATE TRIGGER refuse BEFORE INSERT ON archived_sessions"
         " BEGIN SELECT RAISE(ABORT, 'full'); END;",
         "The archive file was written and verified, but the live rows could not be removed: "
         "full.",
         true},
        {"numbers",
         "CREATE TRIGGER refuse BEFORE INSERT ON archived_numbers"
         " BEGIN SELECT RAISE(ABORT, 'full'); END;",
         "The archive file was written and verified, but the live rows could not be removed: "
         "full.",
         true},
        {"receipts",
         "CREATE TRIGGER refuse BEFORE INSERT ON archived_receipts"
         " BEGIN SELECT RAISE(ABORT, 'full'); END;",
         "The archive file was written and verified, but the live rows could not be removed: "
         "full.",
         true},
    };
    // Each case gets its own folder and database so that one case's sabotage does not carry into
    // the next.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        testing::TempFolder caseFolder;
        Database database = AppDatabase::openAt(caseFolder.file(QStringLiteral("nivora.db")));
        testing::FeeRows caseRows(database);
        const qint64 sessionId = caseRows.session(QStringLiteral("2024/25"));
        const qint64 student =
            caseRows.student(caseRows.schoolClass(sessionId), QStringLiteral("Ali"));
        const qint64 challanId = caseRows.challan(student, sessionId, 2024, 4, 1000);
        caseRows.pay(challanId, 1000, QStringLiteral("R-1"));
        // Foreign keys are off only while the sabotage runs, so the dangling fee_head_id is
        // accepted into the live data.
        database.execute(QStringLiteral("PRAGMA foreign_keys = OFF;"));
        database.execute(QString::fromUtf8(test.sabotage));
        database.execute(QStringLiteral("PRAGMA foreign_keys = ON;"));

        ArchiveService caseService(database, clock);
        try {
            caseService.archive(sessionId);
            ADD_FAILURE() << "the archive went ahead";
        } catch (const ArchiveException& error) {
            EXPECT_TRUE(error.message().startsWith(QString::fromUtf8(test.messageStart)))
                << error.message().toStdString();
        }
        // After every failure the live challan, payment and active session remain, with no archive
        // record, numbers or receipts.
        EXPECT_EQ(database.scalar(QStringLiteral("SELECT COUNT(*) FROM challans;")), 1);
        EXPECT_EQ(database.scalar(QStringLiteral("SELECT COUNT(*) FROM payments;")), 1);
        EXPECT_EQ(database.scalar(QStringLiteral("SELECT is_active FROM sessions;")), 1);
        EXPECT_EQ(database.scalar(QStringLiteral("SELECT COUNT(*) FROM archived_sessions;")), 0);
        EXPECT_EQ(database.scalar(QStringLiteral("SELECT COUNT(*) FROM archived_numbers;")), 0);
        EXPECT_EQ(database.scalar(QStringLiteral("SELECT COUNT(*) FROM archived_receipts;")), 0);
        // The archive file stays on disk in every case, while nothing in the live data refers to
        // it.
        EXPECT_EQ(QFileInfo::exists(caseFolder.file(QStringLiteral("session_2024_25.db"))),
                  test.fileRemains);
        // No schema is left attached after the failure.
        EXPECT_EQ(database.scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_database_list"
                                                 " WHERE name NOT IN ('main', 'temp');")),
                  0);
    }
}

// A disk that fills up, or a drive that fails, at a write or a sync of the archive file or of
// the live database: the archive says so in its own words, removes no live row and records no
// archive, or, when only the compaction after it failed, is whole; the archive run again
// without a fault goes through.
TEST_F(ArchiveServiceTest, ADiskFaultAtAnyStepLosesNothing) {
    using testing::FaultyVfs;
    FaultyVfs drive;
    // One settled session, copied afresh for each fault.
    testing::TempFolder made;
    // One settled session is built and closed cleanly, so every Copy starts from the same file.
    const QString school = made.file(QStringLiteral("nivora.db"));
    {
        Database database = AppDatabase::openAt(school);
        testing::FeeRows madeRows(database);
        const qint64 sessionId = madeRows.session(QStringLiteral("2024/25"));
        const qint64 student =
            madeRows.student(madeRows.schoolClass(sessionId), QStringLiteral("Ali"));
        madeRows.pay(madeRows.challan(student, sessionId, 2024, 4, 1000), 1000,
                     QStringLiteral("R-1"));
        madeRows.pay(madeRows.challan(student, sessionId, 2024, 5, 1000), 1000,
                     QStringLiteral("R-2"));
        AppDatabase::closeCleanly(database);
    }
    struct Copy {
        testing::TempFolder folder;
        Database database;
        // The comma operator copies the file before the database is opened, because the database
        // member can only be initialised from a single expression.
        explicit Copy(const QString& from)
            : database((QFile::copy(from, folder.file(QStringLiteral("nivora.db"))),
                        AppDatabase::openAt(folder.file(QStringLiteral("nivora.db"))))) {}
        qint64 count(const char* sql) { return database.scalar(QString::fromUtf8(sql)); }
        qint64 sessionId() { return count("SELECT id FROM sessions;"); }
    };
    const QString copyFailed = QStringLiteral("Could not write the archive file: ");
    const QString deleteFailed = QStringLiteral(
        "The archive file was written and verified, but the live rows could not be removed: ");

    int faults = 0;
    // "session_" names the archive file and "nivora.db" the live database; the drive matches
    // faults to files by these names.
    for (const char* file : {"session_", "nivora.db"}) {
        // How many writes and syncs a whole archive makes on that file, to fail each part.
        std::map<FaultyVfs::Call, int> calls;
        {
            Copy copy(school);
            // A dry run armed at 0 that does not fail: the archive goes through while the drive
            // counts writes and syncs on the file.
            drive.arm(FaultyVfs::Call::write, 0, FaultyVfs::Fault::full, false,
                      QString::fromUtf8(file));
            ArchiveService(copy.database, clock).archive(copy.sessionId());
            drive.disarm();
            calls[FaultyVfs::Call::write] = drive.count(FaultyVfs::Call::write);
            calls[FaultyVfs::Call::sync] = drive.count(FaultyVfs::Call::sync);
        }
        for (const auto& [call, total] : calls) {
            ASSERT_GT(total, 0) << file;
            // Fails the first, about a third, about two-thirds and the last call; with a total of
            // 3 that is calls 1, 1, 2 and 3.
            for (const int nth : {1, std::max(1, total / 3), std::max(1, total * 2 / 3), total}) {
                // Even positions fake a full disk and odd ones an I/O error, so both kinds of
                // fault are met.
                const FaultyVfs::Fault fault =
                    nth % 2 == 0 ? FaultyVfs::Fault::full : FaultyVfs::Fault::ioError;
                SCOPED_TRACE(QStringLiteral("%1 %2 of %3 on %4")
                                 .arg(call == FaultyVfs::Call::write ? "write" : "sync")
                                 .arg(nth)
                                 .arg(total)
                                 .arg(QString::fromUtf8(file))
                                 .toStdString());
                Copy copy(school);
                ArchiveService archives(copy.database, clock);
                drive.arm(call, nth, fault, true, QString::fromUtf8(file));
                QString message;
                try {
                    archives.archive(copy.sessionId());
                } catch (const ArchiveException& error) {
                    message = error.message();
                }
                drive.disarm();
                ASSERT_TRUE(drive.fired());
                ++faults;
                EXPECT_EQ(copy.count("SELECT COUNT(*) FROM pragma_database_list"
                                     " WHERE name NOT IN ('main', 'temp');"),
                          0);
                const bool archived = copy.count("SELECT COUNT(*) FROM archived_sessions;") == 1;
                // No message means archive() reported success, so the fault can only have hit work
                // after the archive was recorded.
                if (message.isEmpty()) {
                    // Only the compaction after the archive met the fault.
                    EXPECT_TRUE(archived);
                    EXPECT_EQ(copy.count("SELECT COUNT(*) FROM challans;"), 0);
                    continue;
                }
                // The message must say which stage failed and carry the fault's own text.
                EXPECT_TRUE(message.startsWith(copyFailed) || message.startsWith(deleteFailed))
                    << message.toStdString();
                EXPECT_TRUE(message.contains(FaultyVfs::messageOf(fault))) << message.toStdString();
                EXPECT_FALSE(archived);
                EXPECT_EQ(copy.count("SELECT COUNT(*) FROM challans;"), 2);
                EXPECT_EQ(copy.count("SELECT COUNT(*) FROM payments;"), 2);
                EXPECT_EQ(copy.count("SELECT is_active FROM sessions;"), 1);

                // Run again on the same copy with no fault, the archive goes through and holds
                // both payments.
                const ArchivedSession again = archives.archive(copy.sessionId());
                Database archive = Database::open(again.filePath, Database::OpenMode::ReadOnly);
                EXPECT_EQ(archive.scalar(QStringLiteral("SELECT COUNT(*) FROM payments;")), 2);
                EXPECT_EQ(copy.count("SELECT COUNT(*) FROM challans;"), 0);
            }
        }
    }
    // Two files, two kinds of call and four positions each make 16 faults.
    EXPECT_EQ(faults, 16);
}

}  // namespace
}  // namespace nivora
