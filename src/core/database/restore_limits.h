#pragma once

#include <QString>
#include <QtGlobal>

namespace nivora {

// The most a backup handed to restore may unpack to. The figures lie far above any school's
// data, so only a damaged or hostile file (a "ZIP bomb" that unpacks to far more than its own
// size) meets them; tests set small ones. A backup is written within the same figures, and the
// logo and receipt pickers take no file that a backup could not carry back.
struct RestoreLimits {
    static constexpr qint64 megabyte = qint64{1024} * 1024;
    static constexpr qint64 gigabyte = 1024 * megabyte;

    // The database and each archive file: whole SQLite databases.
    qint64 databaseBytes = 4 * gigabyte;
    // Each other file: the manifest, the logo, a receipt.
    qint64 fileBytes = 64 * megabyte;
    // Everything in the backup together.
    qint64 totalBytes = 8 * gigabyte;

    // The most the backup entry of this name may hold: a database's limit for the database
    // and the archives, the file limit for everything else.
    qint64 entryBytes(const QString& entryName) const;

    // "4 GB", "64 MB", "512 KB", or the bytes themselves when they are no round figure.
    static QString sizeText(qint64 bytes);
};

}  // namespace nivora
