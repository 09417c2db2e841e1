/*
 * Maps backup ZIP entry names to the kind of file they stand for, and back. classify tries the two
 * exact names first, then each folder prefix followed by a file name that the folder's pattern
 * must match in full; entryName builds the name that classify accepts for a kind.
 */
#include "core/database/backup_entries.h"

#include <QRegularExpression>

namespace nivora {

namespace {

bool matches(const QString& name, const char* pattern) {
    // anchoredPattern makes the whole name match, so a name with a leading folder or extra
    // characters after an allowed extension fails instead of matching in part.
    const QRegularExpression expression(
        QRegularExpression::anchoredPattern(QString::fromLatin1(pattern)));
    return expression.match(name).hasMatch();
}

QString folderPrefix(const char* folder) {
    return QString::fromLatin1(folder) + QLatin1Char('/');
}

}  // namespace

bool BackupEntries::isArchiveFileName(const QString& name) {
    return matches(name, "session_[A-Za-z0-9_-]*\\.db");
}

bool BackupEntries::isLogoFileName(const QString& name) {
    return matches(name, "school_logo(\\.[A-Za-z0-9]{1,16})?");
}

bool BackupEntries::isReceiptFileName(const QString& name) {
    // Up to 20 digits and an extension of 1 to 16 letters or digits: "exp_42.jpg" passes,
    // "exp_.jpg" does not.
    return matches(name, "exp_[0-9]{1,20}(\\.[A-Za-z0-9]{1,16})?");
}

std::optional<BackupEntries::Entry> BackupEntries::classify(const QString& entryName) {
    if (entryName == QLatin1String(database)) {
        return Entry{Kind::Database, entryName};
    }
    if (entryName == QLatin1String(manifest)) {
        return Entry{Kind::Manifest, entryName};
    }
    struct Folder {
        const char* name;
        Kind kind;
        bool (*accepts)(const QString&);
    };
    static constexpr Folder folders[] = {
        {archivesFolder, Kind::Archive, &isArchiveFileName},
        {logoFolder, Kind::Logo, &isLogoFileName},
        {receiptsFolder, Kind::Receipt, &isReceiptFileName},
    };
    for (const Folder& folder : folders) {
        const QString prefix = folderPrefix(folder.name);
        // The bare folder entry yields Folder with no file name, as there is no file to write for
        // it.
        if (entryName == prefix) {
            return Entry{Kind::Folder, QString()};
        }
        if (entryName.startsWith(prefix)) {
            // The patterns admit no "/", "\\", ":" or "..", so a name that passes is one plain
            // file name directly in its folder.
            const QString fileName = entryName.mid(prefix.size());
            if (folder.accepts(fileName)) {
                return Entry{folder.kind, fileName};
            }
            // A name under a known folder that fails that folder's pattern is refused at once
            // rather than tried against the other folders.
            return std::nullopt;
        }
    }
    return std::nullopt;
}

QString BackupEntries::entryName(Kind kind, const QString& fileName) {
    switch (kind) {
        case Kind::Database:
            return QString::fromLatin1(database);
        case Kind::Manifest:
            return QString::fromLatin1(manifest);
        case Kind::Archive:
            return folderPrefix(archivesFolder) + fileName;
        case Kind::Logo:
            return folderPrefix(logoFolder) + fileName;
        case Kind::Receipt:
            return folderPrefix(receiptsFolder) + fileName;
        case Kind::Folder:
            break;
    }
    // Folder, and any value outside the enum, returns fileName unchanged.
    return fileName;
}

}  // namespace nivora
