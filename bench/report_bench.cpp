// The reports against one hand-written query returning the same rows, on the synthetic school
// with its first session archived. Each figure prints the report's time beside the query's,
// measured in the same process, and their ratio.
//
//   report_bench prepare <school.db> <folder>   copies the school into the folder as
//                                                "nivora.db", settles its first session and
//                                                archives it beside the copy
//   report_bench figure <10|11> <folder>           measures one figure on that folder
//
// scripts/bench.sh prepares the folder once per generated school and runs each figure in a
// process of its own.

#include "core/database/app_database.h"
#include "core/database/archive_query_service.h"
#include "core/database/archive_service.h"
#include "core/database/archived_session.h"
#include "core/database/database.h"
#include "core/database/transaction.h"
#include "features/reports/data/report_repository.h"
#include "support/bench_figure.h"
#include "support/synthetic_school.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHash>

#include <cstdio>
#include <functional>
#include <vector>

namespace nivora {
namespace {

// The copy always carries this one name inside the folder, so prepare and both figures find the
// same database from the folder alone.
QString livePath(const QString& folder) {
    return QDir(folder).filePath(QStringLiteral("nivora.db"));
}

// Opens the copy and applies AppDatabase::configure to it, so the preparation and every figure
// work on a database set up the same way.
Database openLive(const QString& folder) {
    Database database = Database::open(livePath(folder));
    AppDatabase::configure(database);
    return database;
}

// Steps through every row, reading each column as the report's mapper would; returns the
// number of rows.
qsizetype readAll(Statement& rows) {
    qsizetype count = 0;
    const int columns = rows.columnCount();
    // An empty result returns 0; every cell of every row is read as text whatever its column type.
    while (rows.step()) {
        for (int column = 0; column < columns; ++column) {
            rows.text(column);
        }
        ++count;
    }
    return count;
}

// The report's moment: the middle of the last month of the third session, which is left
// unbilled.
const QDateTime kToday(QDate(SyntheticSchool::openYear(), SyntheticSchool::openMonth(), 15),
                       QTime(10, 0));

// Returns 1 when the folder cannot be made or the school cannot be copied, 0 once the first
// session is archived; an earlier run's folder is removed first, so each preparation starts from a
// fresh copy.
int prepare(const QString& school, const QString& folder) {
    QDir(folder).removeRecursively();
    if (!QDir().mkpath(folder) || !QFile::copy(school, livePath(folder))) {
        std::fprintf(stderr, "Could not copy %s into %s\n", qPrintable(school), qPrintable(folder));
        return 1;
    }
    Database database = openLive(folder);
    // The first session is the one with the earliest start date, ties going to the lower id.
    const qint64 first =
        database.scalar(QStringLiteral("SELECT id FROM sessions ORDER BY start_date, id LIMIT 1;"));
    // What the first session still owes is paid on its due date, line by line, so the session
    // can be archived as a school would once every fee of it is settled. An advance that
    // carried over into the next session cannot leave with the first; the part of it that
    // paid the first session's challans is taken as paid at the counter on those days instead.
    {
        // The payment rewrites and the settling payments all commit together, before the archive
        // reads the session.
        Transaction transaction(database);
        QHash<qint64, qint64> movedFromAdvance;
        // Picks the payments on the first session's challans that were paid from an advance
        // credit, leaving out the credits of the first session that are used up and paid no
        // challan of another session, since those can leave with it.
        Statement carried = database.prepare(
            QStringLiteral("SELECT p.id, p.credit_id, p.amount FROM payments p"
                           " JOIN challans c ON c.id = p.challan_id"
                           " WHERE c.session_id = ?1 AND p.credit_id IS NOT NULL"
                           " AND p.credit_id NOT IN (SELECT a.id FROM advance_balances a"
                           "  WHERE a.session_id = ?1 AND a.remaining <= 0"
                           "  AND a.id NOT IN (SELECT q.credit_id FROM payments q"
                           "   JOIN challans k ON k.id = q.challan_id"
                           "   WHERE k.session_id <> ?1 AND q.credit_id IS NOT NULL));"));
        carried.bindAll(first);
        QList<qint64> payments;
        while (carried.step()) {
            payments.append(carried.integer(0));
            // Sums per credit: two payments of 300 and 200 from credit 9 leave movedFromAdvance[9]
            // at 500.
            movedFromAdvance[carried.integer(1)] += carried.integer(2);
        }
        for (const qint64 payment : payments) {
            // With no credit behind it, the payment counts as money taken at the counter.
            database.execute(QStringLiteral("UPDATE payments SET credit_id = NULL WHERE id = ?;"),
                             payment);
        }
        for (auto credit = movedFromAdvance.begin(); credit != movedFromAdvance.end(); ++credit) {
            // The delete removes a credit only when all of it went to the first session; the
            // update that follows then matches no row. Otherwise the update keeps the rest: a
            // credit of 800 with 500 moved is left at 300, and one of 500 is deleted.
            database.execute(
                QStringLiteral("DELETE FROM advance_credits WHERE id = ? AND amount = ?;"),
                credit.key(), credit.value());
            database.execute(
                QStringLiteral("UPDATE advance_credits SET amount = amount - ? WHERE id = ?;"),
                credit.value(), credit.key());
        }
        // The owing challans are gathered into a list before any insert, so no statement is still
        // stepping over balances while payments are added.
        QList<std::pair<qint64, qint64>> owing;
        Statement read = database.prepare(QStringLiteral(
            "SELECT id, balance FROM challan_balances WHERE session_id = ? AND balance > 0;"));
        read.bindAll(first);
        while (read.step()) {
            owing.append({read.integer(0), read.integer(1)});
        }
        for (const auto& [challanId, balance] : owing) {
            // One payment per owing challan for exactly its balance, dated on the challan's due
            // date, in cash, with the receipt number SETTLED.
            database.execute(QStringLiteral("INSERT INTO payments (challan_id, amount, paid_on,"
                                            " method, receipt_no) SELECT id, ?, due_date, 'cash',"
                                            " 'SETTLED' FROM challans WHERE id = ?;"),
                             balance, challanId);
            // lastInsertRowId is read straight after the payment insert, so it is that payment's
            // id; the payment is split over the challan's items that still owe, each taking its
            // own balance.
            database.execute(
                QStringLiteral("INSERT INTO payment_allocations (payment_id, challan_item_id,"
                               " amount) SELECT ?, id, balance FROM challan_item_balances"
                               " WHERE challan_id = ? AND balance > 0;"),
                database.lastInsertRowId(), challanId);
        }
        transaction.commit();
    }
    // The archive is made at the benchmark's fixed moment, not at the wall clock.
    const Clock clock = Clock::fixedAt(kToday);
    const ArchivedSession archived = ArchiveService(database, clock).archive(first);
    // A TRUNCATE checkpoint writes the write-ahead log back into the main file and empties it, so
    // the copy on disk holds every change before a figure opens it.
    database.execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE);"));
    std::printf("Archived %s into %s\n", qPrintable(archived.name), qPrintable(archived.filePath));
    return 0;
}

// Every report covers the first day of April of the first year through the last day of March of
// the open year.
ReportRequest requestFor(ReportKind kind) {
    ReportRequest request = ReportRequest::first(kToday.date());
    request.kind = kind;
    request.from = QDate(SyntheticSchool::firstYear, 4, 1);
    request.to = QDate(SyntheticSchool::openYear(), 3, 31);
    return request;
}

// The report reads through ArchiveQueryService, so it can reach the archived session kept in the
// folder beside the live copy.
BenchFigure defaulters(const QString& folder) {
    BenchFigure figure{QStringLiteral("10. defaulter list, three sessions, one archived")};
    Database database = openLive(folder);
    const Clock clock = Clock::fixedAt(kToday);
    const ReportRepository reports(
        std::make_shared<ArchiveQueryService>(
            database, std::make_shared<ArchiveService>(database, clock), folder),
        nullptr, clock);
    const ReportRequest request = requestFor(ReportKind::defaulterList);
    std::vector<double> program;
    std::vector<double> baseline;
    qsizetype reported = 0;
    qsizetype queried = 0;
    // Seven rounds of each, so the median is the fourth value once sorted.
    for (int round = 0; round < 7; ++round) {
        program.push_back(
            BenchFigure::milliseconds([&] { reported = reports.build(request).rows.size(); }));
        baseline.push_back(BenchFigure::milliseconds([&] {
            // Per student, the challans due before today that still owe something: how many, the
            // earliest due date and the total outstanding, largest total first. A challan of 1000
            // with 400 paid adds 600 to its student's total.
            Statement rows = database.prepare(QStringLiteral(
                "SELECT s.gr_no, s.roll_no, s.full_name, s.father_name, s.guardian_phone,"
                " s.status, cl.name, cl.section, f.name, COUNT(*), MIN(c.due_date),"
                " SUM(c.net_payable - COALESCE(p.paid, 0)) AS outstanding"
                " FROM challans c"
                " LEFT JOIN (SELECT challan_id, SUM(amount) AS paid FROM payments"
                "  GROUP BY challan_id) p ON p.challan_id = c.id"
                " JOIN students s ON s.id = c.student_id"
                " JOIN classes cl ON cl.id = s.class_id"
                " LEFT JOIN families f ON f.id = s.family_id"
                " WHERE c.due_date < ? AND c.net_payable - COALESCE(p.paid, 0) > 0"
                " GROUP BY s.id ORDER BY outstanding DESC;"));
            // The date is bound as ISO text, the form it is compared with due_date in.
            rows.bindAll(kToday.date().toString(Qt::ISODate));
            queried = readAll(rows);
        }));
    }
    // The two sides must give the same number of rows, or the process stops, so the times compare
    // the same result.
    if (reported != queried) {
        qFatal("The defaulter list has %lld rows, the query %lld", static_cast<long long>(reported),
               static_cast<long long>(queried));
    }
    figure.program = BenchFigure::median(program);
    figure.baseline = BenchFigure::median(baseline);
    return figure;
}

// The collection's three arms over one schema.
QString collectionArms(const QString& schema) {
    // Three arms: payments not drawn from an advance, advances received, and refunds as negative
    // amounts. The numbered parameters ?1 and ?2 let the two dates bound once serve every arm of
    // both schemas.
    return QStringLiteral(
               "SELECT p.paid_on, p.created_at, c.challan_no, s.gr_no, s.full_name,"
               " cl.name, cl.section, p.method, p.reference, p.received_by, p.amount"
               " FROM %1.payments p JOIN %1.challans c ON c.id = p.challan_id"
               " JOIN %1.students s ON s.id = c.student_id JOIN %1.classes cl ON cl.id = s.class_id"
               " WHERE p.credit_id IS NULL AND p.paid_on BETWEEN ?1 AND ?2"
               " UNION ALL SELECT a.received_on, a.created_at, 'Advance', s.gr_no, s.full_name,"
               " cl.name, cl.section, a.method, a.reference, a.received_by, a.amount"
               " FROM %1.advance_credits a JOIN %1.students s ON s.id = a.student_id"
               " JOIN %1.classes cl ON cl.id = s.class_id WHERE a.received_on BETWEEN ?1 AND ?2"
               " UNION ALL SELECT r.refunded_on, r.created_at, 'Refund', s.gr_no, s.full_name,"
               " cl.name, cl.section, r.method, r.reason, r.refunded_by, -r.amount"
               " FROM %1.advance_refunds r JOIN %1.students s ON s.id = r.student_id"
               " JOIN %1.classes cl ON cl.id = s.class_id WHERE r.refunded_on BETWEEN ?1 AND ?2")
        .arg(schema);
}

// The same comparison over the live database and the archive together, with five rounds, so the
// median is the third value.
BenchFigure dailyCollection(const QString& folder) {
    BenchFigure figure{QStringLiteral("11. daily collection, three sessions, one archived")};
    Database database = openLive(folder);
    const Clock clock = Clock::fixedAt(kToday);
    auto archives = std::make_shared<ArchiveService>(database, clock);
    const ReportRepository reports(
        std::make_shared<ArchiveQueryService>(database, archives, folder), nullptr, clock);
    const ReportRequest request = requestFor(ReportKind::dailyCollection);
    // The archive file that the preparation wrote beside the live copy.
    const QString archive = archives->archives().constFirst().filePath;
    std::vector<double> program;
    std::vector<double> baseline;
    qsizetype reported = 0;
    qsizetype queried = 0;
    for (int round = 0; round < 5; ++round) {
        program.push_back(
            BenchFigure::milliseconds([&] { reported = reports.build(request).rows.size(); }));
        baseline.push_back(BenchFigure::milliseconds([&] {
            // Attaching and detaching are timed as part of the baseline, each round.
            database.execute(QStringLiteral("ATTACH DATABASE ? AS arc0;"), archive);
            {
                // The statement lives in its own block, so it is gone before arc0 is detached.
                Statement rows = database.prepare(
                    collectionArms(QStringLiteral("main")) + QStringLiteral(" UNION ALL ") +
                    collectionArms(QStringLiteral("arc0")) + QStringLiteral(" ORDER BY 1;"));
                rows.bindAll(request.from.toString(Qt::ISODate), request.to.toString(Qt::ISODate));
                queried = readAll(rows);
            }
            database.execute(QStringLiteral("DETACH DATABASE arc0;"));
        }));
    }
    if (reported != queried) {
        qFatal("The collection has %lld rows, the query %lld", static_cast<long long>(reported),
               static_cast<long long>(queried));
    }
    figure.program = BenchFigure::median(program);
    figure.baseline = BenchFigure::median(baseline);
    return figure;
}

}  // namespace
}  // namespace nivora

int main(int argc, char** argv) {
    nivora::BenchFigure::prepareProcess();
    QGuiApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    // The preparation takes the generated school and the folder to fill.
    if (arguments.size() == 4 && arguments.at(1) == QLatin1String("prepare")) {
        return nivora::prepare(arguments.at(2), arguments.at(3));
    }
    if (arguments.size() != 4 || arguments.at(1) != QLatin1String("figure")) {
        std::fprintf(stderr,
                     "usage: report_bench prepare <school.db> <folder> | figure <10|11> <folder>\n");
        return 2;
    }
    nivora::BenchFigure figure;
    // A figure number that is not a number reads as 0 and falls to the default.
    switch (arguments.at(2).toInt()) {
        case 10:
            figure = nivora::defaulters(arguments.at(3));
            break;
        case 11:
            figure = nivora::dailyCollection(arguments.at(3));
            break;
        default:
            std::fprintf(stderr, "no figure %s\n", qPrintable(arguments.at(2)));
            return 2;
    }
    figure.print();
    return 0;
}
