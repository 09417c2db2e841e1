#pragma once

#include "core/database/statement.h"
#include "crash/crash_journal.h"
#include "crash/crash_operations.h"
#include "support/fee_desk.h"
#include "support/temp_folder.h"

#include <QSet>
#include <QString>

namespace nivora::testing {

// One school of the crash and fault tests in a storage folder of its own: the seeded fee desk
// with a session 2024-25 behind it, billed for March 2025 and paid in full, so it can be
// archived; and the journal of the child that works on it.
class CrashSchool {
public:
    CrashSchool() : m_journal(m_folder.path() + QStringLiteral("/journal.txt")) {
        FeeDesk desk;
        const Session current = desk.session;
        desk.session = desk.addSession(QString::fromLatin1(CrashOperations::olderSessionName),
                                       QDate(2024, 4, 1), QDate(2025, 3, 31));
        desk.bill(2025, 3);
        QList<std::pair<qint64, qint64>> owing;
        Statement march = desk.database().prepare(
            QStringLiteral("SELECT id, balance FROM challan_balances WHERE session_id = ?"
                           " AND balance > 0 ORDER BY id;"));
        march.bind(1, *desk.session.id);
        while (march.step()) {
            owing.append({march.integer(0), march.integer(1)});
        }
        for (const auto& [challanId, balance] : owing) {
            desk.pay(challanId, Money(balance), QDate(2025, 3, 5),
                     QStringLiteral("M-%1").arg(olderPayments + 1));
            ++olderPayments;
        }
        olderChallans = qint64(owing.size());
        desk.session = current;
        desk.database().execute(QStringLiteral("VACUUM INTO ?;"), database());
    }

    QString folder() const { return m_folder.path(); }
    QString database() const { return m_folder.path() + QStringLiteral("/nivora.db"); }
    QString journalPath() const { return m_folder.path() + QStringLiteral("/journal.txt"); }
    const CrashJournal& journal() const { return m_journal; }
    QString backupFolder() const { return m_folder.path() + QStringLiteral("/Backups"); }

    // The settled session is archived whole or not at all: recorded, with every challan and
    // payment in its file and none live; or live in full, and not recorded.
    QStringList archiveFaults(Database& database) const;
    // Every backup in the folder not checked before is whole: it unpacks, and its database
    // passes SQLite's check.
    QStringList backupFaults();

    // What the settled session holds while it is live.
    qint64 olderChallans = 0;
    qint64 olderPayments = 0;
    // The backups found whole.
    QSet<QString> checkedBackups;

private:
    TempFolder m_folder;
    CrashJournal m_journal;
};

}  // namespace nivora::testing
