#include "core/database/app_database.h"
#include "core/database/backup_reader.h"
#include "core/database/statement.h"
#include "core/fmt.h"
#include "crash/crash_journal.h"
#include "crash/crash_school.h"
#include "support/fee_invariants.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QThread>

#include <gtest/gtest.h>

#include <signal.h>

#include <iostream>
#include <memory>
#include <random>

namespace nivora::testing {
namespace {

// A school is killed this many times before the next kill starts over on a fresh one, so a
// long run keeps billing months too.
constexpr int killsPerSchool = 100;

int environmentNumber(const char* name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

// What the database holds of the child's tagged writes, read in a few queries.
struct Footprints {
    // "op N" -> the receipt number its payments or advance carry.
    QHash<QString, QString> receiptTags;
    // "op N" -> what its payments and advance add up to, in paisa.
    QHash<QString, qint64> receiptSums;
    QSet<QString> voidTags;
    // "action|op N"
    QSet<QString> editTags;
    qint64 changedEdits = 0;
    // "yyyy-MM|stamp" -> the challans of that month written at that moment.
    QHash<QString, qint64> challansByMonth;
    QHash<qint64, qint64> lineAmounts;
    // The moments the settled session was archived at (its operation's moment).
    QSet<QString> archivedAt;

    explicit Footprints(Database& database) {
        for (const QStringList& row :
             rows(database,
                  QStringLiteral("SELECT received_by, receipt_no FROM payments WHERE received_by"
                                 " LIKE 'op %' UNION SELECT received_by, receipt_no FROM"
                                 " advance_credits WHERE received_by LIKE 'op %'"))) {
            receiptTags.insert(row[0], row[1]);
        }
        for (const QStringList& row :
             rows(database,
                  QStringLiteral("SELECT received_by, SUM(amount) FROM (SELECT received_by, amount"
                                 " FROM payments UNION ALL SELECT received_by, amount FROM"
                                 " advance_credits) WHERE received_by LIKE 'op %'"
                                 " GROUP BY received_by"))) {
            receiptSums.insert(row[0], row[1].toLongLong());
        }
        for (const QStringList& row :
             rows(database, QStringLiteral("SELECT reason FROM voided_receipts"))) {
            voidTags.insert(row[0]);
        }
        for (const QStringList& row :
             rows(database, QStringLiteral("SELECT archived_at FROM archived_sessions"))) {
            archivedAt.insert(row[0]);
        }
        for (const QStringList& row :
             rows(database, QStringLiteral("SELECT action, reason FROM challan_item_edits"
                                           " WHERE reason LIKE 'op %'"))) {
            editTags.insert(row.join(QLatin1Char('|')));
        }
        changedEdits = database.scalar(
            QStringLiteral("SELECT COUNT(*) FROM challan_item_edits WHERE action = 'changed';"));
        for (const QStringList& row :
             rows(database, QStringLiteral("SELECT printf('%04d-%02d', period_year, period_month)"
                                           " || '|' || created_at, COUNT(*) FROM challans"
                                           " GROUP BY period_year, period_month, created_at"))) {
            challansByMonth.insert(row[0], row[1].toLongLong());
        }
        for (const QStringList& row :
             rows(database, QStringLiteral("SELECT id, amount FROM challan_items"))) {
            lineAmounts.insert(row[0].toLongLong(), row[1].toLongLong());
        }
    }

    static QList<QStringList> rows(Database& database, const QString& sql) {
        QList<QStringList> result;
        Statement statement = database.prepare(sql);
        while (statement.step()) {
            QStringList columns;
            for (int column = 0; column < statement.columnCount(); ++column) {
                columns << (statement.isNull(column) ? QStringLiteral("NULL")
                                                     : statement.text(column));
            }
            result.append(columns);
        }
        return result;
    }
};

// What the kills found, for the closing summary.
struct Tally {
    int kills = 0;
    int idle = 0;
    QMap<QString, int> present;
    QMap<QString, int> absent;
    int operations = 0;
};

// Whether operation `op` left its writes, or the fault when it left half of them.
struct Finding {
    bool found = false;
    QString fault{};
};

// Which operations' writes the database must hold: every one that finished, except those a
// restore took back along with everything after the backup it restored.
class Timeline {
public:
    // `restorePending`: a staged restore was waiting when the database was opened.
    Timeline(const QList<CrashOp>& ops, bool restorePending) {
        QSet<qint64> held;
        for (const CrashOp& op : ops) {
            if (op.kind == QStringLiteral("void")) {
                m_heldBeforeVoid.insert(op.number, held);
            }
            if (op.status == CrashOp::Status::inFlight) {
                m_inFlight = op;
                // A restore is under way once its backup is staged: the start that follows
                // swaps it in.
                if (op.kind == QStringLiteral("restore") && (op.staged || restorePending)) {
                    m_restoreApplied = true;
                    held = restored(op, held);
                }
                continue;
            }
            if (!op.committed()) {
                continue;
            }
            if (op.kind == QStringLiteral("restore")) {
                held = restored(op, held);
            } else if (op.kind == QStringLiteral("backup")) {
                m_heldAtBackup.insert(op.number, held);
            }
            held.insert(op.number);
        }
        m_held = held;
    }

    // Whether the writes of operation `number` belong in the database now.
    bool holds(qint64 number) const { return m_held.contains(number); }
    const QSet<qint64>& held() const { return m_held; }
    // Whether they were there when the void `voidNumber` began.
    bool heldBeforeVoid(qint64 voidNumber, qint64 number) const {
        return m_heldBeforeVoid.value(voidNumber).contains(number);
    }
    bool restoreApplied() const { return m_restoreApplied; }
    const QString& fault() const { return m_fault; }

private:
    QSet<qint64> restored(const CrashOp& restore, const QSet<qint64>& held) {
        const qint64 backup = restore.args.value(1).toLongLong();
        if (!m_heldAtBackup.contains(backup)) {
            m_fault = QStringLiteral("op %1 restored a backup no finished operation made (op %2)")
                          .arg(restore.number)
                          .arg(backup);
            return held;
        }
        return m_heldAtBackup.value(backup);
    }

    QSet<qint64> m_held;
    QHash<qint64, QSet<qint64>> m_heldAtBackup;
    QHash<qint64, QSet<qint64>> m_heldBeforeVoid;
    std::optional<CrashOp> m_inFlight;
    bool m_restoreApplied = false;
    QString m_fault;
};

class Inspection {
public:
    Inspection(const CrashSchool& school, Database& database, const QList<CrashOp>& ops,
               const Timeline& timeline)
        : m_school(school), m_footprints(database), m_ops(ops), m_timeline(timeline) {
        for (const CrashOp& op : ops) {
            if (op.kind == QStringLiteral("edit") && timeline.holds(op.number)) {
                ++m_heldEdits;
            }
            if (op.kind == QStringLiteral("backup") && op.committed()) {
                m_lastBackup = op.number;
            }
        }
    }

    Finding find(const CrashOp& op) const {
        const QString tag = QStringLiteral("op %1").arg(op.number);
        const bool inFlight = op.status == CrashOp::Status::inFlight;
        if (op.kind == QStringLiteral("bill")) {
            // A month a killed run left unbilled is billed again by a later one, at its own
            // moment.
            const qint64 count = m_footprints.challansByMonth.value(
                op.args[0] + QLatin1Char('|') + Fmt::stamp(CrashJournal::momentOf(op.number)));
            if (count != 0 && count != op.args[1].toLongLong()) {
                return {false, QStringLiteral("%1 of %2 challans of %3 were written")
                                   .arg(count)
                                   .arg(op.args[1], op.args[0])};
            }
            return {count != 0};
        }
        if (op.kind == QStringLiteral("receipt") || op.kind == QStringLiteral("family")) {
            // Payments are undone only by a void, and then all of them.
            const qint64 sum = m_footprints.receiptSums.value(tag);
            if (sum != 0 && sum != op.args[0].toLongLong()) {
                return {
                    true,
                    QStringLiteral("its rows add up to %1 paisa of %2").arg(sum).arg(op.args[0])};
            }
            return {m_footprints.receiptTags.contains(tag) || voided(op)};
        }
        if (op.kind == QStringLiteral("void")) {
            return {m_footprints.voidTags.contains(tag)};
        }
        if (op.kind == QStringLiteral("add")) {
            return {m_footprints.editTags.contains(QStringLiteral("added|") + tag)};
        }
        if (op.kind == QStringLiteral("remove")) {
            const bool found = m_footprints.editTags.contains(QStringLiteral("removed|") + tag);
            const bool lineLeft = m_footprints.lineAmounts.contains(op.args[0].toLongLong());
            if (inFlight && found == lineLeft) {
                return {found, QStringLiteral("the removal of line %1 is logged %2 but the line"
                                              " is %3")
                                   .arg(op.args[0], found ? "done" : "not done",
                                        lineLeft ? "there" : "gone")};
            }
            return {found};
        }
        if (op.kind == QStringLiteral("edit")) {
            return findEdit(op, inFlight);
        }
        if (op.kind == QStringLiteral("archive")) {
            return {
                m_footprints.archivedAt.contains(Fmt::stamp(CrashJournal::momentOf(op.number)))};
        }
        if (op.kind == QStringLiteral("backup")) {
            const QString path = QDir(m_school.backupFolder()).filePath(op.args[0]);
            const bool found = QFileInfo::exists(path);
            // Older backups are pruned by later ones; the newest finished one must stay.
            if (op.committed() && op.number != m_lastBackup) {
                return {true};
            }
            return {found};
        }
        if (op.kind == QStringLiteral("restore")) {
            return {inFlight ? m_timeline.restoreApplied() : op.committed()};
        }
        return {false, QStringLiteral("unknown operation ") + op.kind};
    }

    // Every tag in the database belongs to an operation whose writes belong there.
    QStringList strayTags(const QSet<qint64>& held) const {
        QStringList tags = m_footprints.receiptTags.keys();
        tags += QStringList(m_footprints.voidTags.cbegin(), m_footprints.voidTags.cend());
        for (const QString& edit : m_footprints.editTags) {
            tags << edit.section(QLatin1Char('|'), 1);
        }
        QStringList stray;
        for (const QString& tag : tags) {
            if (tag.startsWith(QStringLiteral("op ")) && !held.contains(tag.mid(3).toLongLong())) {
                stray << tag;
            }
        }
        return stray;
    }

    qint64 heldEdits() const { return m_heldEdits; }
    qint64 changedEdits() const { return m_footprints.changedEdits; }
    QString receiptOf(qint64 number) const {
        return m_footprints.receiptTags.value(QStringLiteral("op %1").arg(number));
    }

private:
    // A receipt whose rows a later void took away, while the receipt was still in the books.
    // Its number alone does not say so: a restore can hand the same number out again.
    bool voided(const CrashOp& receipt) const {
        if (receipt.extra.isEmpty()) {
            return false;
        }
        for (const CrashOp& op : m_ops) {
            if (op.kind == QStringLiteral("void") && op.number > receipt.number &&
                op.args.value(0) == receipt.extra &&
                m_footprints.voidTags.contains(QStringLiteral("op %1").arg(op.number)) &&
                m_timeline.heldBeforeVoid(op.number, receipt.number)) {
                return true;
            }
        }
        return false;
    }

    Finding findEdit(const CrashOp& op, bool inFlight) const {
        const qint64 changed = m_footprints.changedEdits;
        if (!inFlight) {
            return {m_timeline.holds(op.number)};
        }
        if (changed != m_heldEdits && changed != m_heldEdits + 1) {
            return {false, QStringLiteral("%1 changes are logged after %2 committed edits")
                               .arg(changed)
                               .arg(m_heldEdits)};
        }
        const bool found = changed == m_heldEdits + 1;
        const qint64 amount = m_footprints.lineAmounts.value(op.args[0].toLongLong());
        const qint64 expected = (found ? op.args[1] : op.args[2]).toLongLong();
        if (amount != expected) {
            return {found, QStringLiteral("line %1 holds %2 though its change is %3")
                               .arg(op.args[0])
                               .arg(amount)
                               .arg(found ? "logged" : "not logged")};
        }
        return {found};
    }

    const CrashSchool& m_school;
    Footprints m_footprints;
    const QList<CrashOp>& m_ops;
    const Timeline& m_timeline;
    qint64 m_heldEdits = 0;
    qint64 m_lastBackup = 0;
};

// Opens the database as the program starts, checks it, and writes to the journal what became
// of the operation in flight. Returns every fault found.
QStringList inspect(CrashSchool& school, Tally& tally) {
    QStringList faults;
    const QDir storage(school.folder());
    const bool restorePending =
        QFileInfo::exists(storage.filePath(QString::fromLatin1(AppDatabase::restoreFileName)));
    AppDatabase app(school.folder());
    Database* opened = nullptr;
    try {
        opened = &app.open();
    } catch (const std::exception& error) {
        return {QStringLiteral("the database does not open: ") + error.what()};
    }
    Database& database = *opened;
    const QString integrity = database.scalarText(QStringLiteral("PRAGMA integrity_check;"));
    if (integrity != QStringLiteral("ok")) {
        faults << QStringLiteral("integrity check: ") + integrity;
    }
    Statement foreignKeys = database.prepare(QStringLiteral("PRAGMA foreign_key_check;"));
    if (foreignKeys.step()) {
        faults << QStringLiteral("a row of %1 points at nothing").arg(foreignKeys.text(0));
    }
    // A restore is swapped in whole at the start, or was never staged: nothing of it waits.
    for (const char* name : {AppDatabase::restoreFileName, AppDatabase::restoreFilesFolderName}) {
        if (QFileInfo::exists(storage.filePath(QString::fromLatin1(name)))) {
            faults << QString::fromLatin1(name) + QStringLiteral(" is left after the start");
        }
    }
    const QList<CrashOp> ops = school.journal().operations();
    const Timeline timeline(ops, restorePending);
    if (!timeline.fault().isEmpty()) {
        faults << timeline.fault();
    }
    // Every receipt in the books, whatever came after it, keeps its rows or its void.
    QStringList issued;
    for (const CrashOp& op : ops) {
        const bool receipt =
            op.kind == QStringLiteral("receipt") || op.kind == QStringLiteral("family");
        if (receipt && timeline.holds(op.number) && !op.extra.isEmpty() &&
            op.extra != QStringLiteral("-")) {
            issued << op.extra;
        }
    }
    faults += FeeInvariants::breaches(database, issued);
    faults += school.archiveFaults(database);

    tally.operations = int(ops.size());
    const Inspection inspection(school, database, ops, timeline);
    QSet<qint64> held = timeline.held();
    std::optional<CrashOp> inFlight;
    for (const CrashOp& op : ops) {
        const Finding finding = inspection.find(op);
        const QString name = QStringLiteral("op %1 (%2)").arg(op.number).arg(op.kind);
        if (!finding.fault.isEmpty()) {
            faults << name + QStringLiteral(": ") + finding.fault;
        }
        if (op.status == CrashOp::Status::inFlight) {
            if (op.number != ops.constLast().number) {
                faults << name + QStringLiteral(" was left in flight by an earlier kill");
            }
            inFlight = op;
            if (finding.found) {
                held.insert(op.number);
            }
            continue;
        }
        // Backups and restores are files, which no restore takes back.
        const bool files =
            op.kind == QStringLiteral("backup") || op.kind == QStringLiteral("restore");
        const bool belongs = files ? op.committed() : timeline.holds(op.number);
        if (belongs && !finding.found) {
            faults << name + QStringLiteral(" finished but its writes are gone");
        } else if (!belongs && finding.found) {
            faults << name + (op.committed() ? QStringLiteral(" was undone by a restore but its "
                                                              "writes are there")
                                             : QStringLiteral(" never committed but its writes "
                                                              "are there"));
        }
    }
    const bool editInFlight = inFlight && inFlight->kind == QStringLiteral("edit");
    if (!editInFlight && inspection.changedEdits() != inspection.heldEdits()) {
        faults << QStringLiteral("%1 changes are logged after %2 committed edits")
                      .arg(inspection.changedEdits())
                      .arg(inspection.heldEdits());
    }
    for (const QString& tag : inspection.strayTags(held)) {
        faults << tag + QStringLiteral(" left rows though they do not belong in the books");
    }
    faults += school.backupFaults();

    ++tally.kills;
    if (!inFlight) {
        ++tally.idle;
    } else if (held.contains(inFlight->number)) {
        ++tally.present[inFlight->kind];
        const QString receipt = inspection.receiptOf(inFlight->number);
        school.journal().append(QStringLiteral("kill %1 present %2")
                                    .arg(inFlight->number)
                                    .arg(receipt.isEmpty() ? QStringLiteral("-") : receipt));
    } else {
        ++tally.absent[inFlight->kind];
        school.journal().append(QStringLiteral("kill %1 absent").arg(inFlight->number));
    }
    return faults;
}

// A child works on a seeded school and is killed with SIGKILL at a random moment, again and
// again; after every kill the database must open as the program opens it, pass SQLite's own
// checks and the fee rules, and hold every finished operation whole, the one in flight whole
// or not at all, and nothing of any other, save what a restore took back: a restore brings the
// books back to its backup, and the operations after it build on that. The settled session is
// archived whole or not at all. NIVORA_CRASH_KILLS sets the number of kills
// (scripts/crash.sh runs thousands), NIVORA_CRASH_SEED the random seed.
TEST(CrashTest, KillsAtRandomMomentsLoseNothing) {
    const int kills = environmentNumber("NIVORA_CRASH_KILLS", 40);
    const quint32 seed =
        quint32(environmentNumber("NIVORA_CRASH_SEED", int(std::random_device()() >> 1)));
    std::cout << "crash seed " << seed << ", " << kills << " kills\n";
    QRandomGenerator random(seed);

    std::unique_ptr<CrashSchool> school;
    Tally tally;
    int totalOperations = 0;
    for (int kill = 0; kill < kills; ++kill) {
        if (kill % killsPerSchool == 0) {
            totalOperations += tally.operations;
            tally.operations = 0;
            school = std::make_unique<CrashSchool>();
        }
        QProcess child;
        child.start(QStringLiteral(NIVORA_CRASH_CHILD),
                    {school->folder(), school->journalPath(), QString::number(random.generate())});
        ASSERT_TRUE(child.waitForStarted()) << child.errorString().toStdString();
        // Most kills fall while the child works; a few while it is still starting.
        QThread::msleep(random.bounded(5, 500));
        ASSERT_EQ(child.state(), QProcess::Running)
            << "the child stopped by itself: " << child.readAllStandardError().toStdString();
        ::kill(pid_t(child.processId()), SIGKILL);
        child.waitForFinished();

        const QStringList faults = inspect(*school, tally);
        ASSERT_TRUE(faults.isEmpty()) << "after kill " << kill + 1 << " (seed " << seed << "):\n"
                                      << faults.join('\n').toStdString();
        if ((kill + 1) % 100 == 0) {
            std::cout << kill + 1 << " kills checked" << std::endl;
        }
    }
    totalOperations += tally.operations;

    std::cout << tally.kills << " kills, " << totalOperations << " operations begun; " << tally.idle
              << " kills between operations\n";
    QStringList kinds = tally.present.keys() + tally.absent.keys();
    kinds.removeDuplicates();
    for (const QString& kind : kinds) {
        std::cout << "  in flight " << kind.toStdString() << ": " << tally.present.value(kind)
                  << " committed, " << tally.absent.value(kind) << " not\n";
    }
}

}  // namespace
}  // namespace nivora::testing
