#include "core/database/backup_reader.h"

#include "core/database/backup_entries.h"
#include "core/database/backup_exception.h"
#include "core/database/backup_zip.h"
#include "core/database/zip_too_large_exception.h"

#include <QSet>

#include <optional>

namespace nivora {

QString BackupReader::tooLargeMessage(const RestoreLimits& limits) {
    return QStringLiteral(
               "That backup cannot be restored: the files inside it add up to more "
               "than %1.")
        .arg(RestoreLimits::sizeText(limits.totalBytes));
}

BackupReader::Contents BackupReader::read(const QByteArray& zip, const RestoreLimits& limits) {
    const QString notReadable = QStringLiteral("That file could not be read as a backup.");
    const QString notNivora = QStringLiteral("That zip is not a Nivora backup.");

    if (zip.size() > limits.totalBytes) {
        throw BackupException(tooLargeMessage(limits));
    }
    // libzip opens a file of no bytes as a ZIP without entries; it is no ZIP at all.
    if (zip.isEmpty()) {
        throw BackupException(notReadable);
    }
    QStringList names;
    try {
        names = BackupZip::names(zip);
    } catch (const AppException&) {
        throw BackupException(notReadable);
    }

    // Every name is checked before a single entry is unpacked.
    bool hasManifest = false;
    bool hasDatabase = false;
    QSet<QString> seen;
    for (const QString& name : std::as_const(names)) {
        const std::optional<BackupEntries::Entry> kind = BackupEntries::classify(name);
        if (!kind) {
            throw BackupException(notNivora);
        }
        // Two entries that would land on one file (also on a system that ignores letter case)
        // leave it unclear which one is meant.
        if (seen.contains(name.toLower())) {
            throw BackupException(notNivora);
        }
        seen.insert(name.toLower());
        hasManifest = hasManifest || kind->kind == BackupEntries::Kind::Manifest;
        hasDatabase = hasDatabase || kind->kind == BackupEntries::Kind::Database;
    }
    if (!hasManifest || !hasDatabase) {
        throw BackupException(notNivora);
    }

    Contents contents;
    try {
        ZipLimits zipLimits;
        zipLimits.entryBytes = [&limits](const QString& name) { return limits.entryBytes(name); };
        zipLimits.totalBytes = limits.totalBytes;
        contents.entries = BackupZip::decode(zip, zipLimits);
    } catch (const ZipTooLargeException& error) {
        if (error.entryName().isEmpty()) {
            throw BackupException(tooLargeMessage(limits));
        }
        throw BackupException(
            QStringLiteral("That backup cannot be restored: %1 inside it is larger than %2.")
                .arg(error.entryName(), RestoreLimits::sizeText(error.limit())));
    } catch (const AppException&) {
        throw BackupException(notReadable);
    }
    // The names were read from the same bytes, so the entries are the ones checked above.
    for (const ZipEntry& entry : std::as_const(contents.entries)) {
        if (entry.name == QLatin1String(BackupEntries::database)) {
            contents.database = entry.bytes;
        }
    }
    if (contents.database.isEmpty()) {
        throw BackupException(QStringLiteral("The backup is missing its database."));
    }
    return contents;
}

}  // namespace nivora
