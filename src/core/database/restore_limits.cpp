/*
 * Picks the byte limit for a backup entry from its kind, and writes a byte count in the largest
 * unit that divides it.
 */
#include "core/database/restore_limits.h"

#include "core/database/backup_entries.h"

#include <optional>

namespace nivora {

qint64 RestoreLimits::entryBytes(const QString& entryName) const {
    const std::optional<BackupEntries::Entry> entry = BackupEntries::classify(entryName);
    // A name that classify gives no entry for gets the file limit.
    const bool wholeDatabase = entry && (entry->kind == BackupEntries::Kind::Database ||
                                         entry->kind == BackupEntries::Kind::Archive);
    return wholeDatabase ? databaseBytes : fileBytes;
}

QString RestoreLimits::sizeText(qint64 bytes) {
    struct Unit {
        qint64 size;
        const char* name;
    };
    static constexpr Unit units[] = {{gigabyte, "GB"}, {megabyte, "MB"}, {1024, "KB"}};
    for (const Unit& unit : units) {
        // Units are tried largest first and used only when they divide exactly. 1572864 bytes is
        // not a whole number of MB, so it is shown as "1536 KB".
        if (bytes >= unit.size && bytes % unit.size == 0) {
            return QStringLiteral("%1 %2").arg(bytes / unit.size).arg(QLatin1String(unit.name));
        }
    }
    return QStringLiteral("%1 bytes").arg(bytes);
}

}  // namespace nivora
