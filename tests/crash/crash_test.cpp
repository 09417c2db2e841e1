#include "core/database/app_database.h"
#include "core/database/backup_reader.h"
#include "core/database/statement.h"
#include "core/fmt.h"
#include "crash/crash_journal.h"
#include "support/fee_desk.h"
#include "support/fee_invariants.h"
#include "support/temp_folder.h"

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
    QSet<QString> liveReceiptNos;
    QSet<QString> voidedReceiptNos;
    QSet<QString> voidTags;
    // "action|op N"
    QSet<QString> editTags;
    qint64 changedEdits = 0;
    // "yyyy-MM|stamp" -> the challans of that month written at that moment.
    QHash<QString, qint64> challansByMonth;
    QHash<qint64, qint64> lineAmounts;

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
             rows(database, QStringLiteral("SELECT receipt_no FROM payments UNION"
                                           " SELECT receipt_no FROM advance_credits"))) {
            liveReceiptNos.insert(row[0]);
        }
        for (const QStringList& row :
             rows(database, QStringLiteral("SELECT receipt_no, reason FROM voided_receipts"))) {
            voidedReceiptNos.insert(row[0]);
            voidTags.insert(row[1]);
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

// One school killed over and over: the seeded fee desk copied into a storage folder of its
// own, and the journal of the child that works on it.
class CrashSchool {
public:
    CrashSchool() : m_journal(m_folder.path() + QStringLiteral("/journal.txt")) {
        FeeDesk desk;
        desk.database().execute(QStringLiteral("VACUUM INTO ?;"), database());
    }

    QString folder() const { return m_folder.path(); }
    QString database() const { return m_folder.path() + QStringLiteral("/nivora.db"); }
    QString journalPath() const { return m_folder.path() + QStringLiteral("/journal.txt"); }
    const CrashJournal& journal() const { return m_journal; }
    QString backupFolder() const { return m_folder.path() + QStringLiteral("/Backups"); }

    // Every backup checked whole once: it unpacks, and its database passes SQLite's check.
    QSet<QString> checkedBackups;

private:
    TempFolder m_folder;
    CrashJournal m_journal;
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

class Inspection {
public:
    Inspection(const CrashSchool& school, Database& database, const QList<CrashOp>& ops)
        : m_school(school), m_footprints(database) {
        for (const CrashOp& op : ops) {
            if (op.kind == QStringLiteral("edit") && op.committed()) {
                ++m_committedEdits;
            }
        }
        for (const CrashOp& op : ops) {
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
            const bool voided = op.committed() && m_footprints.voidedReceiptNos.contains(op.extra);
            if (sum != 0 && sum != (voided ? 0 : op.args[0].toLongLong())) {
                return {true, QStringLiteral("its rows add up to %1 paisa of %2")
                                  .arg(sum)
                                  .arg(voided ? QStringLiteral("0 after its void") : op.args[0])};
            }
            if (op.committed() && !op.extra.isEmpty()) {
                return {m_footprints.liveReceiptNos.contains(op.extra) || voided};
            }
            return {m_footprints.receiptTags.contains(tag)};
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
        if (op.kind == QStringLiteral("backup")) {
            const QString path = QDir(m_school.backupFolder()).filePath(op.args[0]);
            const bool found = QFileInfo::exists(path);
            // Older backups are pruned by later ones; the newest finished one must stay.
            if (op.committed() && op.number != m_lastBackup) {
                return {true};
            }
            return {found};
        }
        return {false, QStringLiteral("unknown operation ") + op.kind};
    }

    // Every tag in the database belongs to an operation that committed.
    QStringList strayTags(const QSet<qint64>& committed) const {
        QStringList tags = m_footprints.receiptTags.keys();
        tags += QStringList(m_footprints.voidTags.cbegin(), m_footprints.voidTags.cend());
        for (const QString& edit : m_footprints.editTags) {
            tags << edit.section(QLatin1Char('|'), 1);
        }
        QStringList stray;
        for (const QString& tag : tags) {
            if (tag.startsWith(QStringLiteral("op ")) &&
                !committed.contains(tag.mid(3).toLongLong())) {
                stray << tag;
            }
        }
        return stray;
    }

    qint64 committedEdits() const { return m_committedEdits; }
    qint64 changedEdits() const { return m_footprints.changedEdits; }
    QString receiptOf(qint64 number) const {
        return m_footprints.receiptTags.value(QStringLiteral("op %1").arg(number));
    }

private:
    Finding findEdit(const CrashOp& op, bool inFlight) const {
        const qint64 changed = m_footprints.changedEdits;
        if (!inFlight) {
            return {op.committed()};
        }
        if (changed != m_committedEdits && changed != m_committedEdits + 1) {
            return {false, QStringLiteral("%1 changes are logged after %2 committed edits")
                               .arg(changed)
                               .arg(m_committedEdits)};
        }
        const bool found = changed == m_committedEdits + 1;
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
    qint64 m_committedEdits = 0;
    qint64 m_lastBackup = 0;
};

QStringList backupFaults(CrashSchool& school) {
    QStringList faults;
    const QDir folder(school.backupFolder());
    for (const QString& name : folder.entryList({QStringLiteral("*.zip")}, QDir::Files)) {
        if (school.checkedBackups.contains(name)) {
            continue;
        }
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            faults << name + QStringLiteral(" cannot be read");
            continue;
        }
        try {
            const BackupReader::Contents contents = BackupReader::read(file.readAll());
            const QString copy = school.folder() + QStringLiteral("/backup-check.db");
            QFile::remove(copy);
            QFile out(copy);
            if (!out.open(QIODevice::WriteOnly) || out.write(contents.database) < 0) {
                faults << QStringLiteral("the database of ") + name + " cannot be copied out";
                continue;
            }
            out.close();
            Database database = Database::open(copy);
            const QString integrity =
                database.scalarText(QStringLiteral("PRAGMA integrity_check;"));
            if (integrity != QStringLiteral("ok")) {
                faults << name + QStringLiteral(" holds a damaged database: ") + integrity;
            }
            database.close();
            QFile::remove(copy);
        } catch (const std::exception& error) {
            faults << name + QStringLiteral(" is not a whole backup: ") + error.what();
        }
        school.checkedBackups.insert(name);
    }
    return faults;
}

// Opens the database as the program starts, checks it, and writes to the journal what became
// of the operation in flight. Returns every fault found.
QStringList inspect(CrashSchool& school, Tally& tally) {
    QStringList faults;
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
    const QList<CrashOp> ops = school.journal().operations();
    // Every receipt the child finished, whatever came after it, keeps its rows or its void.
    QStringList issued;
    for (const CrashOp& op : ops) {
        const bool receipt =
            op.kind == QStringLiteral("receipt") || op.kind == QStringLiteral("family");
        if (receipt && op.committed() && !op.extra.isEmpty() && op.extra != QStringLiteral("-")) {
            issued << op.extra;
        }
    }
    faults += FeeInvariants::breaches(database, issued);

    tally.operations = int(ops.size());
    const Inspection inspection(school, database, ops);
    QSet<qint64> committed;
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
                committed.insert(op.number);
            }
        } else if (op.committed()) {
            committed.insert(op.number);
            if (!finding.found) {
                faults << name + QStringLiteral(" finished but its writes are gone");
            }
        } else if (finding.found) {
            faults << name + QStringLiteral(" never committed but its writes are there");
        }
    }
    const bool editInFlight = inFlight && inFlight->kind == QStringLiteral("edit");
    if (!editInFlight && inspection.changedEdits() != inspection.committedEdits()) {
        faults << QStringLiteral("%1 changes are logged after %2 committed edits")
                      .arg(inspection.changedEdits())
                      .arg(inspection.committedEdits());
    }
    for (const QString& tag : inspection.strayTags(committed)) {
        faults << tag + QStringLiteral(" left rows though it never committed");
    }
    faults += backupFaults(school);

    ++tally.kills;
    if (!inFlight) {
        ++tally.idle;
    } else if (committed.contains(inFlight->number)) {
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
// or not at all, and nothing of any other. NIVORA_CRASH_KILLS sets the number of kills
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
