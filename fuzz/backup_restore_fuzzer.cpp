// A backup handed to restore is a file from anywhere: BackupReader checks its ZIP bytes
// before anything is written. Bytes that pass go on through the whole of stageRestore (the
// probe of the database and the staging of the files) in a folder of the target's own.
#include "core/database/backup_entries.h"
#include "core/database/backup_exception.h"
#include "core/database/backup_reader.h"
#include "core/database/backup_service.h"
#include "core/database/database.h"
#include "core/utils/clock.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

using namespace nivora;

namespace {

// Small limits keep a ZIP bomb within the fuzzer's memory; the real ones only differ in size.
RestoreLimits fuzzLimits() {
    RestoreLimits limits;
    limits.databaseBytes = 8 * RestoreLimits::megabyte;
    limits.fileBytes = RestoreLimits::megabyte;
    limits.totalBytes = 16 * RestoreLimits::megabyte;
    return limits;
}

struct Storage {
    QTemporaryDir folder;
    Database live = Database::open(QStringLiteral(":memory:"));
    Clock clock;
    BackupService service{live, folder.path(), clock, fuzzLimits()};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Storage storage;
    const QByteArray zip =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        const BackupReader::Contents contents = BackupReader::read(zip, fuzzLimits());
        // Whatever passes holds only names a backup writes, and a database.
        for (const ZipEntry& entry : contents.entries) {
            if (!BackupEntries::classify(entry.name)) {
                std::abort();
            }
        }
        if (contents.database.isEmpty()) {
            std::abort();
        }
    } catch (const BackupException&) {
        return 0;
    }

    const QString path = QDir(storage.folder.path()).filePath(QStringLiteral("candidate.zip"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(zip) != zip.size()) {
        std::abort();
    }
    file.close();
    try {
        storage.service.stageRestore(path);
        storage.service.cancelPendingRestore();
    } catch (const BackupException&) {
    }
    // Staged or refused, nothing is left behind: no probe, no staged file, nothing else.
    const QStringList left = QDir(storage.folder.path())
                                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    if (left != QStringList{QStringLiteral("candidate.zip")}) {
        std::abort();
    }
    return 0;
}
