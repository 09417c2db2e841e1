#pragma once

#include <QString>

namespace nivora {

// Brings an outside file into the storage folder. The copy is written to a temporary file
// and renamed over the target only when complete, so a failed copy never leaves half a file
// in place of a good one.
class FileCopy {
public:
    FileCopy() = delete;

    // Copies the bytes of `source` to `target`, replacing it. Throws StorageFileException
    // when the source cannot be read or the copy cannot be written.
    static void copy(const QString& source, const QString& target);

    // Throws StorageFileException with `sentence`, its "%1" replaced by the limit ("64 MB"),
    // when `source` is larger than one file a backup can restore: every backup carries the
    // files brought into the storage folder, and restore refuses one past its limit.
    static void refuseWhatABackupCannotCarry(const QString& source, const QString& sentence);

    // The last extension of `path`, lower-cased, with its point (".jpg"); "" when none.
    static QString lowerExtension(const QString& path);
};

}  // namespace nivora
