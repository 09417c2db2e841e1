/*
 * Tests ArchiveQueryService, which runs one SQL statement over the live database and over each
 * archive file whose recorded dates meet a range, and passes every row to a mapper together with
 * the name of its source. The statement names its schema as {db}; rows from live data come with
 * "main" and rows from archives come with the session name. The tests expect archives attached
 * read-only, at most eight at a time, and each test ends by checking that nothing is still
 * attached, that query_only is off and that the live database still takes a write. An archive that
 * is missing, damaged, outside the storage folder or unable to run the statement is left out and
 * noted as an UnreadArchive.
 */
#include "core/database/archive_query_service.h"

#include "core/database/archive_service.h"
#include "core/database/database_exception.h"
#include "support/archive_rows.h"
#include "support/archived_school.h"
#include "support/temp_folder.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>

#include <sqlite3.h>

#include <stdexcept>

namespace nivora {
namespace {

using testing::ArchivedSchool;

// One payment as a report reads it, with the source it came from.
struct PaymentRow {
    QString receipt;
    qint64 amount = 0;
    QString source;

    // The defaulted comparison lets expectations compare whole rows, source included.
    bool operator==(const PaymentRow&) const = default;
};

// {db} marks the schema to read, and the join keeps a payment only when its challan is in the same
// source. The two placeholders take the range's first and last day, and BETWEEN counts both ends.
const QString kPayments = QStringLiteral(
    "SELECT p.receipt_no, p.amount FROM {db}.payments p JOIN {db}.challans c"
    " ON c.id = p.challan_id WHERE p.paid_on BETWEEN ? AND ? ORDER BY p.id;");

// Has the mapper shape run() takes: the statement positioned on a row, plus the source name.
PaymentRow paymentRow(const Statement& row, const QString& source) {
    return {row.text(QStringLiteral("receipt_no")), row.integer(QStringLiteral("amount")), source};
}

// A file that cannot be opened reads as empty bytes, so comparing a missing file fails the
// expectation instead of throwing.
QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ArchiveQueryServiceTest : public ::testing::Test {
protected:
    // The service gets the live database, the archive list as a shared pointer, and the storage
    // folder; the folder-check test shows that folder is where archive paths must lie.
    ArchiveQueryServiceTest()
        : archives(std::make_shared<ArchiveService>(school.database(), school.clock())),
          service(school.database(), archives, school.folder()) {}

    // Every payment of March and April 2025, over the live data and the archives.
    QList<PaymentRow> marchAndApril() {
        // Passing a range and the unread list lets archives be consulted. A call without them, as
        // later in the April test, reads the live data only.
        return service.run(paymentRow, kPayments, {spring.from, spring.to}, spring, unread);
    }

    // The schemas attached to the live connection besides "main" and "temp".
    QStringList attachedSchemas() {
        QStringList names;
        Statement list = school.database().prepare(QStringLiteral("PRAGMA database_list;"));
        while (list.step()) {
            const QString name = list.text(QStringLiteral("name"));
            if (name != QLatin1String("main") && name != QLatin1String("temp")) {
                names.append(name);
            }
        }
        return names;
    }

    // Nothing attached, query_only off, and the live database takes a write.
    void expectLeftAsFound() {
        EXPECT_EQ(attachedSchemas(), QStringList());
        // query_only must be back at 0, and the write that follows proves the connection was not
        // left refusing writes.
        EXPECT_EQ(school.database().scalar(QStringLiteral("PRAGMA query_only;")), 0);
        EXPECT_NO_THROW(school.database().execute(
            QStringLiteral("UPDATE school_profile SET address = 'after the report';")));
    }

    // A copy of the archive file at `path`, recorded as an archived session of its own.
    void recordCopy(const QString& path) {
        // The copy has the same contents as the 2024-25 archive but a record of its own, so each
        // copy yields the March payments once more.
        testing::writeFile(path, bytesOf(school.archived.filePath));
        testing::recordArchive(school.database(), path);
    }

    ArchivedSchool school;
    std::shared_ptr<ArchiveService> archives;
    ArchiveQueryService service;
    const DateRange spring{QDate(2025, 3, 1), QDate(2025, 4, 30)};
    // Also the sessions that recordArchive() records (2023-24).
    const DateRange years{QDate(2023, 4, 1), QDate(2025, 4, 30)};
    // Collects the notes for archives left out; a test that runs the report more than once clears
    // it between runs.
    QList<UnreadArchive> unread;
};

TEST_F(ArchiveQueryServiceTest, ARangeOverTheArchiveAndTheLiveDataReadsEachPaymentOnce) {
    const QByteArray before = bytesOf(school.archived.filePath);
    ASSERT_FALSE(before.isEmpty());
    // The total read straight from the archive file, compared below with what the service returns
    // for it.
    const qint64 archivedTotal = [&] {
        Database file = Database::open(school.archived.filePath, Database::OpenMode::ReadOnly);
        return file.scalar(QStringLiteral("SELECT SUM(amount) FROM payments;"));
    }();

    const QList<PaymentRow> rows = marchAndApril();

    // The live rows first, then the archive's, each payment once.
    ASSERT_EQ(rows.size(), 1 + school.marchPayments.size());
    EXPECT_EQ(rows.constFirst(),
              (PaymentRow{QStringLiteral("A-1"), 100000, QStringLiteral("main")}));
    QSet<QString> receipts;
    qint64 archivedSum = 0;
    for (qsizetype index = 1; index < rows.size(); ++index) {
        EXPECT_EQ(rows.at(index).source, QStringLiteral("2024-25"));
        // Archive rows arrive in payment id order, which makes their receipts M-1, M-2 and so on.
        EXPECT_EQ(rows.at(index).receipt, QStringLiteral("M-%1").arg(index));
        receipts.insert(rows.at(index).receipt);
        archivedSum += rows.at(index).amount;
    }
    EXPECT_EQ(receipts.size(), school.marchPayments.size());
    EXPECT_EQ(archivedSum, archivedTotal);
    EXPECT_EQ(unread, QList<UnreadArchive>());
    // sourcesFor gives display names: the live data first, then each archive that meets the range.
    EXPECT_EQ(service.sourcesFor(spring), (QStringList{"Current data", "2024-25"}));

    expectLeftAsFound();
    // The archive's bytes are unchanged, so reading it left no trace in the file.
    EXPECT_EQ(bytesOf(school.archived.filePath), before);
}

TEST_F(ArchiveQueryServiceTest, ARangeTheArchiveDoesNotTouchReadsTheLiveDataOnly) {
    const DateRange april{QDate(2025, 4, 1), QDate(2025, 4, 30)};
    // sourcesFor(april) lists no archive, so the archive's record does not reach April and only
    // the live A-1 comes back.
    const QList<PaymentRow> rows =
        service.run(paymentRow, kPayments, {april.from, april.to}, april, unread);
    EXPECT_EQ(rows, (QList<PaymentRow>{{QStringLiteral("A-1"), 100000, QStringLiteral("main")}}));
    EXPECT_EQ(service.sourcesFor(april), QStringList{"Current data"});
    EXPECT_TRUE(unread.isEmpty());

    // Without a range the archive list is not even read: a missing file changes nothing.
    ASSERT_TRUE(QFile::remove(school.archived.filePath));
    // The archive file is gone, yet a run with no range or unread list still returns the one live
    // row.
    EXPECT_EQ(service.run(paymentRow, kPayments, {spring.from, spring.to}).size(), 1);
}

TEST_F(ArchiveQueryServiceTest, AnArchiveThatCannotBeReadIsLeftOutWithANote) {
    // The note shows the path with native separators, so the expected notes are built from this
    // form.
    const QString path = QDir::toNativeSeparators(school.archived.filePath);
    struct Case {
        const char* what;
        std::function<void()> spoil;
        UnreadArchive::Reason reason;
        QString note;
    };
    const QList<Case> cases = {
        {"deleted", [&] { ASSERT_TRUE(QFile::remove(school.archived.filePath)); },
         UnreadArchive::Reason::missing,
         QStringLiteral("2024-25 is not included: its archive file %1 is missing.").arg(path)},
        {"overwritten",
         [&] { testing::writeFile(school.archived.filePath, QByteArray(4096, 'x')); },
         UnreadArchive::Reason::unreadable,
         QStringLiteral("2024-25 is not included: its archive file %1 could not be read (the "
                        "file is not a database).")
             .arg(path)},
        {"cut short",
         [&] {
             // Rewrites the file with only its first 4196 bytes, which the service must report as
             // cut short rather than as not a database.
             testing::writeFile(school.archived.filePath,
                                bytesOf(school.archived.filePath).left(4096 + 100));
         },
         UnreadArchive::Reason::unreadable,
         QStringLiteral("2024-25 is not included: its archive file %1 could not be read (the "
                        "file is cut short).")
             .arg(path)},
    };
    // Kept so that each case restores a whole file after spoiling it.
    const QByteArray sound = bytesOf(school.archived.filePath);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        test.spoil();
        // Cleared so that each case counts only its own note.
        unread.clear();
        const QList<PaymentRow> rows = marchAndApril();
        EXPECT_EQ(rows.size(), 1);
        ASSERT_EQ(unread.size(), 1);
        EXPECT_EQ(unread.constFirst().reason, test.reason);
        EXPECT_EQ(unread.constFirst().note(), test.note);
        // Once its note is in unread, the archive drops out of sourcesFor, leaving only the live
        // data.
        EXPECT_EQ(service.sourcesFor(spring, unread), QStringList{"Current data"});
        // A second statement of the same report notes it once.
        marchAndApril();
        EXPECT_EQ(unread.size(), 1);
        expectLeftAsFound();
        // Restores the sound bytes so the next case spoils a working archive.
        testing::writeFile(school.archived.filePath, sound);
    }
}

TEST_F(ArchiveQueryServiceTest, AStatementTheArchiveCannotRunLeavesItOutAndNothingAttached) {
    {
        Database file = Database::open(school.archived.filePath);
        // The file is changed so that it still opens as a database but has no payments table. A
        // failure then comes from the statement, not from opening the file.
        file.execute(QStringLiteral("PRAGMA foreign_keys = OFF;"));
        file.execute(QStringLiteral("DROP VIEW challan_item_balances;"));
        file.execute(QStringLiteral("DROP VIEW challan_balances;"));
        file.execute(QStringLiteral("DROP TABLE payments;"));
    }
    const QList<PaymentRow> rows = marchAndApril();
    EXPECT_EQ(rows.size(), 1);
    ASSERT_EQ(unread.size(), 1);
    EXPECT_EQ(unread.constFirst().reason, UnreadArchive::Reason::unreadable);
    // The note's detail carries SQLite's own message, printed when the check fails.
    EXPECT_TRUE(unread.constFirst().detail.contains(QStringLiteral("no such table")))
        << unread.constFirst().detail.toStdString();
    expectLeftAsFound();
}

TEST_F(ArchiveQueryServiceTest, OnlyFilesInsideTheStorageFolderAreOpened) {
    testing::TempFolder elsewhere;
    // A real archive copy placed outside the storage folder and recorded like any other.
    const QString outside = elsewhere.file(QStringLiteral("session_2023-24.db"));
    recordCopy(outside);
    // A second record reaches the same outside file through '..' from inside the storage folder.
    // It is refused too, so the path is judged after '..' is resolved.
    const QString climbing = school.folder() + QStringLiteral("/../") +
                             QFileInfo(elsewhere.path()).fileName() +
                             QStringLiteral("/session_2023-24.db");
    testing::recordArchive(school.database(), climbing);
    const QByteArray before = bytesOf(outside);

    const QList<PaymentRow> rows =
        service.run(paymentRow, kPayments, {years.from, years.to}, years, unread);

    // Only the live row and the real 2024-25 archive are read; both records of the outside copy
    // are refused.
    EXPECT_EQ(rows.size(), 1 + school.marchPayments.size());
    ASSERT_EQ(unread.size(), 2);
    for (const UnreadArchive& archive : unread) {
        EXPECT_EQ(archive.reason, UnreadArchive::Reason::outsideStorage);
    }
    // Newest record first.
    EXPECT_EQ(unread.at(0).filePath, climbing);
    EXPECT_EQ(unread.at(1).note(),
              QStringLiteral("session_2023-24.db is not included: its archive file %1 is not in "
                             "the program's folder, so it was not opened.")
                  .arg(QDir::toNativeSeparators(outside)));
    EXPECT_EQ(service.sourcesFor(years, unread), (QStringList{"Current data", "2024-25"}));
    // The outside file keeps its bytes and no other file appears beside it, so it was never
    // opened.
    EXPECT_EQ(bytesOf(outside), before);
    EXPECT_EQ(testing::listing(elsewhere.path()), QStringList{"session_2023-24.db"});
    expectLeftAsFound();
}

TEST_F(ArchiveQueryServiceTest, AnArchiveWhosePathNeedsEscapingIsStillAttachedReadOnly) {
    // The spaces, '#', '%' and '?' in the path would be taken as URI syntax in an SQLite file URI
    // if left unescaped.
    const QString odd = school.folder() + QStringLiteral("/old # 100% ?sessions/2024 25.db");
    testing::writeFile(odd, bytesOf(school.archived.filePath));
    // Points the only archive record at the oddly named copy.
    school.database().execute(QStringLiteral("UPDATE archived_sessions SET file_path = ?;"), odd);
    const QByteArray before = bytesOf(odd);

    QList<int> readOnly;
    const QList<PaymentRow> rows = service.run(
        [&](const Statement& row, const QString& source) {
            if (source != QLatin1String("main")) {
                // Asks SQLite whether schema arc0 is read-only while one of its rows is mapped; 1
                // means read-only.
                readOnly.append(sqlite3_db_readonly(school.database().handle(), "arc0"));
            }
            return paymentRow(row, source);
        },
        kPayments, {spring.from, spring.to}, spring, unread);

    EXPECT_EQ(rows.size(), 1 + school.marchPayments.size());
    EXPECT_EQ(readOnly, QList<int>(school.marchPayments.size(), 1));
    EXPECT_TRUE(unread.isEmpty());
    EXPECT_EQ(bytesOf(odd), before);
    expectLeftAsFound();
}

TEST_F(ArchiveQueryServiceTest, TenArchivesAreReadEightAtATime) {
    // Nine copies plus the original 2024-25 archive make ten archives.
    for (int copy = 1; copy <= 9; ++copy) {
        recordCopy(school.folder() + QStringLiteral("/copy_%1.db").arg(copy));
    }
    // Each row notes which schemas were attached while it was read.
    QMap<QString, QStringList> attachedWhileReading;
    const QList<PaymentRow> rows = service.run(
        [&](const Statement& row, const QString& source) {
            attachedWhileReading[source] = attachedSchemas();
            return paymentRow(row, source);
        },
        kPayments, {years.from, years.to}, years, unread);

    // One live row plus the March payments from each of the ten archives.
    EXPECT_EQ(rows.size(), 1 + 10 * school.marchPayments.size());
    EXPECT_TRUE(unread.isEmpty());
    // Newest start first, then the copies as archivesInRange lists them.
    const QStringList sources = service.sourcesFor(years);
    ASSERT_EQ(sources.size(), 11);
    EXPECT_EQ(sources.at(1), QStringLiteral("2024-25"));
    QStringList readOrder;
    // Collapses runs of the same source, which leaves the order in which the sources were read.
    for (const PaymentRow& row : rows) {
        if (readOrder.isEmpty() || readOrder.constLast() != row.source) {
            readOrder.append(row.source);
        }
    }
    // The live data comes first, then the archives in the same order that sourcesFor lists them.
    EXPECT_EQ(readOrder, QStringList(QStringList{"main"} + sources.mid(1)));

    // The first batch attaches eight archives as arc0 to arc7. The last two are read in a second
    // batch that reuses arc0 and arc1 after the first batch has been detached.
    const QStringList firstBatch{"arc0", "arc1", "arc2", "arc3", "arc4", "arc5", "arc6", "arc7"};
    // Live rows are read while nothing is attached.
    EXPECT_EQ(attachedWhileReading.value(QStringLiteral("main")), QStringList());
    EXPECT_EQ(attachedWhileReading.value(sources.at(1)), firstBatch);
    EXPECT_EQ(attachedWhileReading.value(sources.at(8)), firstBatch);
    EXPECT_EQ(attachedWhileReading.value(sources.at(9)), (QStringList{"arc0", "arc1"}));
    EXPECT_EQ(attachedWhileReading.value(sources.at(10)), (QStringList{"arc0", "arc1"}));
    expectLeftAsFound();
}

TEST_F(ArchiveQueryServiceTest, AFailureOnTheLiveDataOrInAMapperPassesOnAndDetachesEverything) {
    // The live statement itself fails, so the DatabaseException passes out and is not turned into
    // a note.
    EXPECT_THROW(service.run(paymentRow, QStringLiteral("SELECT * FROM {db}.no_such_table;"), {},
                             spring, unread),
                 DatabaseException);
    // A mapper that throws on an archive row also passes its exception out, with no UnreadArchive
    // recorded for it.
    EXPECT_THROW(service.run(
                     [](const Statement&, const QString& source) -> int {
                         if (source != QLatin1String("main")) {
                             throw std::runtime_error("a row the report cannot show");
                         }
                         return 0;
                     },
                     kPayments, {spring.from, spring.to}, spring, unread),
                 std::runtime_error);
    EXPECT_TRUE(unread.isEmpty());
    expectLeftAsFound();
}

TEST(ArchiveQueryServiceIds, AListOfIdsIsWrittenFromTheIntegersThemselves) {
    // Integers are joined with ", ". An empty list becomes NULL, which still parses inside IN
    // (...) and matches no row.
    EXPECT_EQ(ArchiveQueryService::idList({3, 10, -2}), QStringLiteral("3, 10, -2"));
    EXPECT_EQ(ArchiveQueryService::idList({}), QStringLiteral("NULL"));
}

}  // namespace
}  // namespace nivora
