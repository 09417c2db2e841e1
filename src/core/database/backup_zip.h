#pragma once

#include "core/database/zip_entry.h"

#include <QByteArray>
#include <QList>

namespace nivora {

// Encodes and decodes whole ZIP files in memory through libzip. Failures throw AppException
// carrying libzip's own description; the backup service words them for the user.
class BackupZip {
public:
    // A standard ZIP holding `entries` in the given order, compressed with deflate.
    static QByteArray encode(const QList<ZipEntry>& entries);

    // Every entry of `zip` in stored order, each read to its end so that a damaged entry
    // (a CRC mismatch) fails here rather than passing unnoticed.
    static QList<ZipEntry> decode(const QByteArray& zip);
};

}  // namespace nivora
