/*
 * Checks, after a kill, that the settled session's archive and the backups on disk are whole.
 * archiveFaults reads the session's live challans and payments, its active flag, the archive
 * records and the counted numbers. It returns at most one fault: the session must be either wholly
 * live with its original counts, or recorded once as archived with nothing live and a file holding
 * every challan and payment. backupFaults copies out each new backup's database into a scratch
 * file and runs SQLite's integrity check on it.
 */
#include "crash/crash_school.h"

#include "core/database/backup_reader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace nivora::testing {

namespace {

// Collects the file path of each row in archived_sessions.
QStringList recordedArchives(Database& database) {
    QStringList paths;
    Statement rows = database.prepare(QStringLiteral("SELECT file_path FROM archived_sessions;"));
    while (rows.step()) {
        paths << rows.text(0);
    }
    return paths;
}

}  // namespace

QStringList CrashSchool::archiveFaults(Database& database) const {
    const qint64 older = database.scalar(QStringLiteral("SELECT id FROM sessions WHERE name = ?;"),
                                         QString::fromLatin1(CrashOperations::olderSessionName));
    const qint64 live = database.scalar(
        QStringLiteral("SELECT COUNT(*) FROM challans WHERE session_id = ?;"), older);
    const qint64 livePayments = database.scalar(
        QStringLiteral("SELECT COUNT(*) FROM payments p JOIN challans c ON c.id = p.challan_id"
                       " WHERE c.session_id = ?;"),
        older);
    const qint64 active =
        database.scalar(QStringLiteral("SELECT is_active FROM sessions WHERE id = ?;"), older);
    const QStringList recorded = recordedArchives(database);
    // What the archive took of each month's numbers is counted with its record, or not at all.
    const qint64 counted =
        database.scalar(QStringLiteral("SELECT COUNT(*) FROM archived_numbers;"));
    // Records and counted numbers must come together: one record with no counted months, or
    // counted months with no record, is a fault.
    if ((counted > 0) != !recorded.isEmpty()) {
        return {QStringLiteral("%1 archives are recorded, yet %2 months of their numbers are "
                               "counted")
                    .arg(recorded.size())
                    .arg(counted)};
    }
    // A second record means the session was archived twice.
    if (recorded.size() > 1) {
        return {
            QStringLiteral("the session is recorded as archived %1 times").arg(recorded.size())};
    }
    if (recorded.isEmpty()) {
        // Unarchived, the session must still hold exactly olderChallans challans and olderPayments
        // payments and still be active.
        if (live != olderChallans || livePayments != olderPayments || active != 1) {
            return {QStringLiteral("the session is not recorded as archived, yet %1 of %2 "
                                   "challans and %3 of %4 payments are live and it is %5")
                        .arg(live)
                        .arg(olderChallans)
                        .arg(livePayments)
                        .arg(olderPayments)
                        .arg(active == 1 ? "active" : "inactive")};
        }
        return {};
    }
    const QString& path = recorded.constFirst();
    // Archived, nothing of it may stay live and it must be inactive.
    if (live != 0 || active != 0) {
        return {QStringLiteral("the session is recorded as archived, yet %1 challans are live "
                               "and it is %2")
                    .arg(live)
                    .arg(active == 1 ? "active" : "inactive")};
    }
    if (!QFileInfo(path).isFile()) {
        return {QStringLiteral("the archive file %1 is recorded but gone").arg(path)};
    }
    try {
        // The file is opened read-only, and its challan and payment counts must match the
        // originals.
        Database archive = Database::open(path, Database::OpenMode::ReadOnly);
        const qint64 challans = archive.scalar(QStringLiteral("SELECT COUNT(*) FROM challans;"));
        const qint64 payments = archive.scalar(QStringLiteral("SELECT COUNT(*) FROM payments;"));
        if (challans != olderChallans || payments != olderPayments) {
            return {QStringLiteral("the archive file holds %1 of %2 challans and %3 of %4 "
                                   "payments")
                        .arg(challans)
                        .arg(olderChallans)
                        .arg(payments)
                        .arg(olderPayments)};
        }
    } catch (const std::exception& error) {
        return {QStringLiteral("the archive file does not open: ") + error.what()};
    }
    return {};
}

QStringList CrashSchool::backupFaults() {
    QStringList faults;
    const QDir backups(backupFolder());
    for (const QString& name : backups.entryList({QStringLiteral("*.zip")}, QDir::Files)) {
        // Names already in checkedBackups are skipped, so each backup that was examined is checked
        // only once.
        if (checkedBackups.contains(name)) {
            continue;
        }
        QFile file(backups.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            faults << name + QStringLiteral(" cannot be read");
            // An unreadable file is not marked as checked, so the next call tries it again.
            continue;
        }
        try {
            const BackupReader::Contents contents = BackupReader::read(file.readAll());
            // The database is copied out to a fixed scratch file in the school folder, and any
            // earlier copy is removed first.
            const QString copy = folder() + QStringLiteral("/backup-check.db");
            QFile::remove(copy);
            QFile out(copy);
            if (!out.open(QIODevice::WriteOnly) || out.write(contents.database) < 0) {
                faults << QStringLiteral("the database of ") + name + " cannot be copied out";
                continue;
            }
            out.close();
            Database database = Database::open(copy);
            // SQLite answers "ok" only for an undamaged database; any other text is reported as
            // the fault.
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
        // Reached after a passing or failing check and after a read error, but not after the two
        // continue branches above.
        checkedBackups.insert(name);
    }
    return faults;
}

}  // namespace nivora::testing
