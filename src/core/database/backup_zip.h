#pragma once

#include "core/database/zip_entry.h"
#include "core/database/zip_limits.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace nivora {

// Encodes and decodes whole ZIP files in memory through libzip. Failures throw AppException
// carrying libzip's own description; the backup service words them for the user.
class BackupZip {
public:
    // A standard ZIP holding `entries` in the given order, compressed with deflate; an entry
    // naming a file is read from it as it is written.
    static QByteArray encode(const QList<ZipEntry>& entries);
    // The same ZIP written to `path`, through a temporary file that takes the name only once
    // it is complete; nothing of the whole ZIP, nor of an entry read from a file, is held in
    // memory. A file that cannot be read whole fails the write.
    static void write(const QString& path, const QList<ZipEntry>& entries);

    // The names of the entries of `zip` in stored order; nothing is unpacked.
    static QStringList names(const QByteArray& zip);

    // Every entry of `zip` in stored order, each read to its end so that a damaged entry
    // (a CRC mismatch) fails here rather than passing unnoticed. An entry or a total beyond
    // `limits` throws ZipTooLargeException as soon as its bytes pass the limit.
    static QList<ZipEntry> decode(const QByteArray& zip, const ZipLimits& limits = {});
};

}  // namespace nivora
