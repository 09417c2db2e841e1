#pragma once

#include "core/database/restore_limits.h"
#include "core/database/zip_entry.h"

#include <QByteArray>
#include <QList>

namespace nivora {

// Reads a ZIP handed to restore. The file is outside input, so every check that needs no
// file on disk is made here, before anything is written: the ZIP must open, hold only the
// entry names a backup writes (checked before any entry is unpacked), each name once, a
// manifest and a database that is not empty, and unpack within the limits. Every refusal is
// a BackupException with the sentence for the user.
class BackupReader {
public:
    struct Contents {
        QList<ZipEntry> entries;
        QByteArray database;
    };

    static Contents read(const QByteArray& zip, const RestoreLimits& limits = {});

    // The sentence for a backup whose files together, or whose ZIP file itself, pass the
    // total of `limits`.
    static QString tooLargeMessage(const RestoreLimits& limits);
};

}  // namespace nivora
