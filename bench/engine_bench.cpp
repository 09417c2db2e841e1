// The fee engine against what SQLite itself needs for the same rows. Every figure is printed
// beside a baseline measured in the same process and as a ratio to it, because absolute
// times on shared machines are noisy.
//
//   engine_bench generate small|large <database>   writes the synthetic school
//   engine_bench figure <1-6> <database>           measures one figure on copies of it
//
// scripts/bench.sh runs every figure in a process of its own, so each reports its own peak
// memory.

#include "core/academics/academics_repository.h"
#include "core/database/app_database.h"
#include "core/database/backup_service.h"
#include "core/database/database.h"
#include "core/database/migrations.h"
#include "core/database/transaction.h"
#include "core/fmt.h"
#include "core/settings/app_settings.h"
#include "features/fees/data/challan_repository.h"
#include "features/fees/data/concession_repository.h"
#include "features/fees/data/installment_plan_repository.h"
#include "features/fees/data/ledger_repository.h"
#include "features/fees/domain/challan_filters.h"
#include "features/fees/domain/receipt_request.h"
#include "features/students/data/student_repository.h"
#include "support/bench_figure.h"
#include "support/synthetic_school.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace nivora {
namespace {

using Figure = BenchFigure;
// The two BenchFigure helpers under short names: milliseconds times the callable it is given and
// yields a double, and median reduces a round's samples to one figure.
constexpr auto milliseconds = &BenchFigure::milliseconds;
constexpr auto median = &BenchFigure::median;

// A fresh copy of the generated school in a folder of its own, as "nivora.db".
class Copy {
public:
    // m_folder is declared before m_path, so the temporary folder already exists when its path is
    // taken here; a failed copy stops the whole process with qFatal instead of letting a figure
    // time an empty or missing file.
    explicit Copy(const QString& source) {
        m_path = m_folder.filePath(QStringLiteral("nivora.db"));
        // QFile::copy never overwrites, but the folder is new for every Copy, so nothing is there
        // to collide with.
        if (!QFile::copy(source, m_path)) {
            qFatal("Could not copy %s", qPrintable(source));
        }
    }
    // The file itself, for figure 5's baseline, which opens it directly.
    const QString& path() const { return m_path; }
    // The folder, for the callers that take a directory rather than a file: AppDatabase in figure
    // 5 and BackupService in figure 6.
    QString folder() const { return m_folder.path(); }
    // Every connection handed out goes through AppDatabase::configure, so the program and its
    // baseline work on connections set up the same way.
    Database open() const {
        Database database = Database::open(m_path);
        AppDatabase::configure(database);
        return database;
    }

private:
    // When a Copy is destroyed, QTemporaryDir removes the folder and the database with it, so
    // rounds leave nothing behind.
    QTemporaryDir m_folder;
    QString m_path;
};

// The month's drafts, built before any timing starts so that figure 1 times only the writing.
struct BillingInputs {
    QList<ChallanDraft> drafts;
};

// Gathers everything the repositories need to preview the open month's billing and returns the
// drafts that preview yields.
BillingInputs draftsOfOpenMonth(Database& database, const Clock& clock) {
    AcademicsRepository academics(database);
    StudentRepository students(database);
    ConcessionRepository concessions(database, clock);
    ChallanRepository challans(database, clock);
    const int year = SyntheticSchool::openYear();
    const int month = SyntheticSchool::openMonth();
    const Session session = academics.sessions().constFirst();  // the latest start first
    QList<qint64> classIds;
    // The ids of the latest session's classes; a class without an id counts as 0.
    for (const SchoolClass& schoolClass : academics.classes(session.id)) {
        classIds.append(schoolClass.id.value_or(0));
    }
    QList<Student> roster;
    // Only students whose class belongs to that session are billed, so students placed in classes
    // of other sessions drop out of the roster.
    for (const Student& student : students.list(StudentFilters())) {
        if (classIds.contains(student.classId())) {
            roster.append(student);
        }
    }
    // Concessions are taken as active on the first of the billed month, and the settings are
    // default-constructed, as in billingRun's commit.
    return {challans.preview(roster, session, year, month, AppSettings(),
                             academics.feeHeads(true), academics.feeGrid(),
                             academics.termChargesIn(year, month),
                             academics.seasonalHeadsIn(month),
                             concessions.activeOn(QDate(year, month, 1)))};
}

// The same challans, lines and discount shares, written with prepared statements in one
// transaction: what SQLite needs at the least.
void insertDraftsPlainly(Database& database, const QList<ChallanDraft>& drafts) {
    // One transaction for the whole run, committed at the end; without it SQLite would commit each
    // insert on its own, which is not the least it needs.
    Transaction transaction(database);
    // The three statements are prepared once, before the loop, and then reset and bound again for
    // each row.
    Statement challan = database.prepare(QStringLiteral(
        "INSERT INTO challans (challan_no, student_id, session_id, period_year, period_month,"
        " issue_date, due_date, gross_total, concession_total, arrears, fine, net_payable,"
        " created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?);"));
    Statement line = database.prepare(QStringLiteral(
        "INSERT INTO challan_items (challan_id, fee_head_id, description, amount, concession)"
        " VALUES (?, ?, ?, ?, ?);"));
    Statement share = database.prepare(QStringLiteral(
        "INSERT INTO challan_concessions (challan_item_id, concession_id, source, reason, amount)"
        " VALUES (?, ?, ?, ?, ?);"));
    // Counts only billable drafts, so challan numbers stay consecutive: drafts billable, not
    // billable, billable get B-1 and B-2.
    int number = 0;
    for (const ChallanDraft& draft : drafts) {
        if (!draft.isBillable()) {
            continue;
        }
        challan.reset();
        // Twelve values for thirteen columns: the fine is written as a literal 0 in the statement.
        // Money goes in as whole paisa.
        challan.bindAll(QStringLiteral("B-%1").arg(++number), draft.student.id().value_or(0),
                        draft.sessionId, draft.periodYear, draft.periodMonth,
                        Fmt::iso(draft.issueDate), Fmt::iso(draft.dueDate), draft.gross.paisa(),
                        draft.concession.paisa(), draft.arrears.paisa(),
                        draft.netPayable().paisa(), QStringLiteral("2026-03-01T09:00:00.000"));
        challan.run();
        // Read straight after the insert, before the item inserts change the last row id.
        const qint64 challanId = database.lastInsertRowId();
        for (const ChallanItem& item : draft.items) {
            line.reset();
            line.bindAll(challanId, item.feeHeadId, item.description, item.amount.paisa(),
                         item.concession.paisa());
            line.run();
            // Likewise, the line's id is taken before its shares are inserted, since each share
            // insert moves the last row id on.
            const qint64 lineId = database.lastInsertRowId();
            for (const ConcessionShare& part : item.shares) {
                share.reset();
                share.bindAll(lineId, part.concessionId, part.source.dbValue(), part.reason,
                              part.amount.paisa());
                share.run();
            }
        }
    }
    transaction.commit();
}

// Each round measures the program and the baseline on two separate fresh copies, so neither sees
// challans the other wrote; three rounds, medians taken.
Figure billingRun(const QString& source) {
    Figure figure{QStringLiteral("1. billing run, one month")};
    std::vector<double> program;
    std::vector<double> baseline;
    // A fixed clock at nine on the first of the open month, so both runs date the same drafts
    // alike.
    const Clock clock = Clock::fixedAt(QDateTime(
        QDate(SyntheticSchool::openYear(), SyntheticSchool::openMonth(), 1), QTime(9, 0)));
    for (int round = 0; round < 3; ++round) {
        {
            // The braces close each copy and connection before the next copy is made.
            Copy copy(source);
            Database database = copy.open();
            const BillingInputs inputs = draftsOfOpenMonth(database, clock);
            ChallanRepository challans(database, clock);
            // Only the commit is inside the timing; drafting happened outside it.
            program.push_back(milliseconds([&] { challans.commit(inputs.drafts, AppSettings()); }));
        }
        {
            Copy copy(source);
            Database database = copy.open();
            const BillingInputs inputs = draftsOfOpenMonth(database, clock);
            baseline.push_back(milliseconds([&] { insertDraftsPlainly(database, inputs.drafts); }));
        }
    }
    figure.program = median(program);
    figure.baseline = median(baseline);
    return figure;
}

Figure challanList(const QString& source) {
    Figure figure{QStringLiteral("4. challan list, month and class")};
    Copy copy(source);
    Database database = copy.open();
    const Clock clock;
    ChallanRepository challans(database, clock);
    AcademicsRepository academics(database);
    const qint64 classId = academics.classes(academics.sessions().constFirst().id)
                               .constFirst()
                               .id.value_or(0);
    const int year = SyntheticSchool::openYear();
    const int month = 2;
    const ChallanFilters filters =
        ChallanFilters().copyWith({.periodYear = year, .periodMonth = month});
    std::vector<double> program;
    std::vector<double> baseline;
    // Fifteen rounds, program and baseline alternating on the same copy.
    for (int round = 0; round < 15; ++round) {
        program.push_back(milliseconds([&] { challans.list(filters); }));
        baseline.push_back(milliseconds([&] {
            // The baseline prepares its statement inside the timing, so preparation counts against
            // it as it does for the list.
            Statement rows = database.prepare(QStringLiteral(
                "SELECT b.*, s.full_name, s.gr_no, s.roll_no, s.class_id FROM challan_balances b"
                " JOIN students s ON s.id = b.student_id"
                " WHERE b.period_year = ? AND b.period_month = ?;"));
            rows.bindAll(year, month);
            while (rows.step()) {
            }
        }));
    }
    Q_UNUSED(classId);
    figure.program = median(program);
    figure.baseline = median(baseline);
    return figure;
}

Figure startUp(const QString& source) {
    Figure figure{QStringLiteral("5. opening at start-up")};
    Copy copy(source);
    std::vector<double> program;
    std::vector<double> baseline;
    // The copy is made once and opened fifteen times; each AppDatabase or Database is destroyed
    // inside its lambda, so closing falls within the timing too.
    for (int round = 0; round < 15; ++round) {
        program.push_back(milliseconds([&] {
            AppDatabase app(copy.folder());
            app.open();
        }));
        baseline.push_back(milliseconds([&] {
            Database database = Database::open(copy.path());
            database.scalar(QStringLiteral("PRAGMA user_version;"));
        }));
    }
    figure.program = median(program);
    figure.baseline = median(baseline);
    return figure;
}

Figure backup(const QString& source) {
    Figure figure{QStringLiteral("6. backup")};
    Copy copy(source);
    Database database = copy.open();
    const Clock clock;
    // The service is built over the copy's own folder and connection, once for all rounds.
    BackupService service(database, copy.folder(), clock);
    std::vector<double> program;
    std::vector<double> baseline;
    for (int round = 0; round < 3; ++round) {
        // A new target folder each round, so no backup file from an earlier round is in the way.
        QTemporaryDir target;
        qint64 bytes = 0;
        // bytes is captured by reference, so the size is read out of the timed call itself.
        program.push_back(
            milliseconds([&] { bytes = service.backupNow(target.path(), 10).bytes(); }));
        // The file's size stands in the figure's name, so that a faster backup is seen not to
        // have bought its speed with a larger file.
        figure.name = QStringLiteral("6. backup (file %1 MB)")
                          .arg(static_cast<double>(bytes) / (1024.0 * 1024.0), 0, 'f', 1);
        // The baseline's file is written into the same target folder, beside the program's backup.
        const QString plain = target.filePath(QStringLiteral("plain.db"));
        // VACUUM INTO writes a compacted copy of the database to the bound path; it is the least
        // SQLite needs to produce a copy.
        baseline.push_back(milliseconds(
            [&] { database.execute(QStringLiteral("VACUUM INTO ?;"), plain); }));
    }
    figure.program = median(program);
    figure.baseline = median(baseline);
    return figure;
}

// A challan line that still has money owed on it, with the challan and student it belongs to.
struct OpenLine {
    qint64 challanId;
    qint64 studentId;
    qint64 itemId;
    Money balance;
};

// The lines still owed on the open month's challans, after the month is billed on the copy.
QList<QList<OpenLine>> billOpenMonth(Database& database, const Clock& clock, int receipts) {
    ChallanRepository challans(database, clock);
    challans.commit(draftsOfOpenMonth(database, clock).drafts, AppSettings());
    // Ordered by challan and then item, so each challan's lines arrive together and a change of
    // challan id marks the end of a group.
    Statement read = database.prepare(QStringLiteral(
        "SELECT c.id AS challan_id, c.student_id, i.id AS item_id, i.balance"
        " FROM challans c JOIN challan_item_balances i ON i.challan_id = c.id"
        " WHERE c.period_year = ? AND c.period_month = ? AND i.balance > 0"
        " ORDER BY c.id, i.id;"));
    read.bindAll(SyntheticSchool::openYear(), SyntheticSchool::openMonth());
    QList<QList<OpenLine>> byChallan;
    while (read.step()) {
        const OpenLine line{read.integer(QStringLiteral("challan_id")),
                            read.integer(QStringLiteral("student_id")),
                            read.integer(QStringLiteral("item_id")),
                            Money(read.integer(QStringLiteral("balance")))};
        // A new group begins on the first row or whenever the challan changes.
        if (byChallan.isEmpty() || byChallan.last().constFirst().challanId != line.challanId) {
            // The check comes before a group is opened, so every returned group is complete: with
            // receipts 2 and rows for challans 7, 7, 8, 9, the groups are [7, 7] and [8], and the
            // loop stops at 9.
            if (byChallan.size() == receipts) {
                break;
            }
            byChallan.append(QList<OpenLine>());
        }
        byChallan.last().append(line);
    }
    return byChallan;
}

// One receipt per challan: every line paid, and every tenth with Rs. 500 over as an advance.
Figure receipts(const QString& source) {
    Figure figure{QStringLiteral("2. recording a receipt (median of 1,000)")};
    // Each receipt is timed on its own; the figure is the median of these 1,000 single times, not
    // a total.
    constexpr int kReceipts = 1000;
    const QDate paidOn(SyntheticSchool::openYear(), SyntheticSchool::openMonth(), 5);
    const Clock clock = Clock::fixedAt(QDateTime(paidOn, QTime(10, 0)));
    std::vector<double> program;
    std::vector<double> baseline;
    {
        Copy copy(source);
        Database database = copy.open();
        // Billing is done before the loop and outside any timing.
        const QList<QList<OpenLine>> open = billOpenMonth(database, clock, kReceipts);
        ChallanRepository challans(database, clock);
        for (qsizetype index = 0; index < open.size(); ++index) {
            ReceiptRequest request;
            request.studentId = open.at(index).constFirst().studentId;
            request.paidOn = paidOn;
            for (const OpenLine& line : open.at(index)) {
                // Every line is paid its full balance, so each receipt clears its challan.
                request.allocations.append({line.itemId, line.balance});
            }
            // Indexes 0, 10, 20 and so on carry the advance, which is 100 of 1,000 receipts.
            if (index % 10 == 0) {
                request.advance = Money::fromRupees(500);
            }
            program.push_back(milliseconds([&] { challans.recordReceipt(request); }));
        }
    }
    {
        Copy copy(source);
        Database database = copy.open();
        // The baseline's copy is billed the same way, so it starts from the same kind of open
        // lines as the program's.
        const QList<QList<OpenLine>> open = billOpenMonth(database, clock, kReceipts);
        // Prepared once, outside the timing; only binding and running fall inside each receipt's
        // time.
        Statement payment = database.prepare(QStringLiteral(
            "INSERT INTO payments (challan_id, amount, paid_on, method, receipt_no, created_at)"
            " VALUES (?, ?, ?, 'cash', ?, ?);"));
        Statement allocation = database.prepare(QStringLiteral(
            "INSERT INTO payment_allocations (payment_id, challan_item_id, amount)"
            " VALUES (?, ?, ?);"));
        Statement advance = database.prepare(QStringLiteral(
            "INSERT INTO advance_credits (student_id, receipt_no, amount, received_on, method,"
            " created_at) VALUES (?, ?, ?, ?, 'cash', ?);"));
        for (qsizetype index = 0; index < open.size(); ++index) {
            baseline.push_back(milliseconds([&] {
                // One transaction per receipt, inside the timing, since the program's receipt is
                // timed as one unit as well.
                Transaction transaction(database);
                const QString number = QStringLiteral("B-%1").arg(index);
                const QString stamp = QStringLiteral("2026-03-05T10:00:00.000");
                // One payment for the sum of the challan's owed lines: lines of 3,000 and 1,500
                // paisa give a payment of 4,500 paisa, then one allocation each.
                Money total;
                for (const OpenLine& line : open.at(index)) {
                    total += line.balance;
                }
                payment.reset();
                // Every line of a group shares one challan, so the first line's challan stands for
                // the whole payment.
                payment.bindAll(open.at(index).constFirst().challanId, total.paisa(),
                                Fmt::iso(paidOn), number, stamp);
                payment.run();
                const qint64 paymentId = database.lastInsertRowId();
                for (const OpenLine& line : open.at(index)) {
                    allocation.reset();
                    allocation.bindAll(paymentId, line.itemId, line.balance.paisa());
                    allocation.run();
                }
                if (index % 10 == 0) {
                    advance.reset();
                    advance.bindAll(open.at(index).constFirst().studentId, number,
                                    Money::fromRupees(500).paisa(), Fmt::iso(paidOn), stamp);
                    advance.run();
                }
                transaction.commit();
            }));
        }
    }
    figure.program = median(program);
    figure.baseline = median(baseline);
    return figure;
}

// The student with the most challans, so the ledger spans the whole three years.
qint64 longestHistory(Database& database) {
    return database.scalar(QStringLiteral(
        "SELECT student_id FROM challans GROUP BY student_id"
        " ORDER BY COUNT(*) DESC, student_id LIMIT 1;"));
}

Figure ledger(const QString& source) {
    Figure figure{QStringLiteral("3. one student's ledger, three years")};
    Copy copy(source);
    Database database = copy.open();
    const Clock clock;
    // LedgerRepository takes its challan and plan repositories as shared pointers, so they are
    // created with make_shared here.
    auto challans = std::make_shared<ChallanRepository>(database, clock);
    auto plans = std::make_shared<InstallmentPlanRepository>(database, clock);
    LedgerRepository ledgers(database, challans, plans, clock);
    const qint64 studentId = longestHistory(database);
    std::vector<double> program;
    std::vector<double> baseline;
    for (int round = 0; round < 25; ++round) {
        program.push_back(milliseconds([&] { ledgers.forStudent(studentId); }));
        baseline.push_back(milliseconds([&] {
            // Every row the ledger is made of, in one query.
            Statement rows = database.prepare(QStringLiteral(
                "SELECT 'line' AS kind, c.id AS challan_id, i.id AS row_id, i.description,"
                "  i.amount, i.concession, c.issue_date AS happened"
                " FROM challans c JOIN challan_items i ON i.challan_id = c.id"
                " WHERE c.student_id = ?1"
                " UNION ALL SELECT 'payment', p.challan_id, p.id, p.receipt_no, p.amount, 0,"
                "  p.paid_on FROM payments p JOIN challans c ON c.id = p.challan_id"
                " WHERE c.student_id = ?1"
                " UNION ALL SELECT 'edit', e.challan_id, e.id, e.description, e.new_amount,"
                "  e.old_amount, e.changed_at FROM challan_item_edits e"
                " JOIN challans c ON c.id = e.challan_id WHERE c.student_id = ?1"
                " UNION ALL SELECT 'advance', NULL, a.id, a.receipt_no, a.amount, a.remaining,"
                "  a.received_on FROM advance_balances a WHERE a.student_id = ?1"
                " ORDER BY happened, kind, row_id;"));
            // One binding serves all four ?1 placeholders in the union.
            rows.bind(1, studentId);
            while (rows.step()) {
            }
        }));
    }
    figure.program = median(program);
    figure.baseline = median(baseline);
    return figure;
}

int generate(const QString& sizeName, const QString& path) {
    // The side files go too: a WAL file left from an earlier database with the same name could
    // otherwise be applied to the new one.
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    Database database = AppDatabase::openAt(path);
    // Any size name other than "large" gives the small school.
    const SyntheticSchool::Size size =
        sizeName == QLatin1String("large") ? SyntheticSchool::large() : SyntheticSchool::small();
    SyntheticSchool school(database, size);
    QElapsedTimer timer;
    timer.start();
    school.generate([&](const QString& line) {
        // Each progress line carries the seconds since generation began and is flushed at once, so
        // it shows while generation is still running.
        std::printf("%s (%.0f s)\n", qPrintable(line), static_cast<double>(timer.elapsed()) / 1000.0);
        std::fflush(stdout);
    });
    // Folds the WAL into the main file and truncates it, so the single file that Copy copies holds
    // the whole school.
    database.execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE);"));
    return 0;
}

}  // namespace
}  // namespace nivora

int main(int argc, char** argv) {
    nivora::BenchFigure::prepareProcess();
    QGuiApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    // generate is matched first; every other form must be figure followed by a number.
    if (arguments.size() == 4 && arguments.at(1) == QLatin1String("generate")) {
        return nivora::generate(arguments.at(2), arguments.at(3));
    }
    if (arguments.size() != 4 || arguments.at(1) != QLatin1String("figure")) {
        std::fprintf(stderr, "usage: engine_bench generate small|large <db> | figure <1-6> <db>\n");
        return 2;
    }
    const QString source = arguments.at(3);
    nivora::Figure figure;
    // toInt yields 0 for text that is not a number, which falls to the default branch, as does any
    // number outside 1 to 6.
    switch (arguments.at(2).toInt()) {
        case 1:
            figure = nivora::billingRun(source);
            break;
        case 2:
            figure = nivora::receipts(source);
            break;
        case 3:
            figure = nivora::ledger(source);
            break;
        case 4:
            figure = nivora::challanList(source);
            break;
        case 5:
            figure = nivora::startUp(source);
            break;
        case 6:
            figure = nivora::backup(source);
            break;
        default:
            std::fprintf(stderr, "no figure %s\n", qPrintable(arguments.at(2)));
            return 2;
    }
    figure.print();
    return 0;
}
