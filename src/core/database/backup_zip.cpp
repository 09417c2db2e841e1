#include "core/database/backup_zip.h"

#include "core/database/deflated_source.h"
#include "core/database/zip_file_target.h"
#include "core/database/zip_too_large_exception.h"
#include "core/utils/app_exception.h"
#include "core/utils/whole_file.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

namespace nivora {

namespace {

struct ErrorGuard {
    zip_error_t error;
    ErrorGuard() { zip_error_init(&error); }
    ~ErrorGuard() { zip_error_fini(&error); }
    ErrorGuard(const ErrorGuard&) = delete;
    ErrorGuard& operator=(const ErrorGuard&) = delete;
    QString text() { return QString::fromUtf8(zip_error_strerror(&error)); }
};

struct SourceFree {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};
struct ArchiveDiscard {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct FileClose {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

using SourcePointer = std::unique_ptr<zip_source_t, SourceFree>;
using ArchivePointer = std::unique_ptr<zip_t, ArchiveDiscard>;
using FilePointer = std::unique_ptr<zip_file_t, FileClose>;

[[noreturn]] void fail(const QString& text) {
    throw AppException(text);
}

QString archiveError(zip_t* archive) {
    return QString::fromUtf8(zip_strerror(archive));
}

QString sourceError(zip_source_t* source) {
    return QString::fromUtf8(zip_error_strerror(zip_source_error(source)));
}

// Reads the bytes that the closed archive left in its in-memory source.
QByteArray bytesOf(zip_source_t* source) {
    if (zip_source_open(source) < 0) {
        fail(sourceError(source));
    }
    QByteArray bytes;
    char chunk[64 * 1024];
    zip_int64_t read = 0;
    while ((read = zip_source_read(source, chunk, sizeof chunk)) > 0) {
        bytes.append(chunk, static_cast<qsizetype>(read));
    }
    const bool failed = read < 0;
    const QString error = failed ? sourceError(source) : QString();
    zip_source_close(source);
    if (failed) {
        fail(error);
    }
    return bytes;
}

// Opens `zip` for reading; the archive keeps a view of the bytes, which must outlive it.
ArchivePointer openForReading(const QByteArray& zip) {
    ErrorGuard error;
    SourcePointer source(zip_source_buffer_create(
        zip.constData(), static_cast<zip_uint64_t>(zip.size()), 0, &error.error));
    if (!source) {
        fail(error.text());
    }
    ArchivePointer archive(zip_open_from_source(source.get(), ZIP_RDONLY, &error.error));
    if (!archive) {
        fail(error.text());
    }
    // The archive now owns the source and frees it when discarded.
    static_cast<void>(source.release());
    return archive;
}

QString nameAt(zip_t* archive, zip_uint64_t index) {
    const char* name = zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
    if (name == nullptr) {
        fail(archiveError(archive));
    }
    return QString::fromUtf8(name);
}

// An archive without entries: its end record alone, as ZIP tools write one. libzip writes
// nothing for it and removes its target instead, which would delete a file already at the
// path and report the empty ZIP written.
QByteArray emptyZip() {
    return QByteArrayLiteral("PK\x05\x06").append(18, '\0');
}

// Adds every entry to `archive`, deflated by DeflatedSource; libzip reads the bytes and files
// when the archive is closed, so `entries` must outlive that. A file that cannot be read
// leaves its sentence in `readFailure`, which must outlive the archive too.
void addEntries(zip_t* archive, const QList<ZipEntry>& entries,
                std::optional<QString>& readFailure) {
    for (const ZipEntry& entry : entries) {
        const QByteArray name = entry.name.toUtf8();
        if (entry.isFolder()) {
            if (zip_dir_add(archive, name.constData(), ZIP_FL_ENC_UTF_8) < 0) {
                fail(archiveError(archive));
            }
            continue;
        }
        std::unique_ptr<QIODevice> device;
        QString source = entry.name;
        if (entry.file.isEmpty()) {
            auto buffer = std::make_unique<QBuffer>();
            buffer->setData(entry.bytes);
            device = std::move(buffer);
        } else {
            device = std::make_unique<QFile>(entry.file);
            source = QFileInfo(entry.file).fileName();
        }
        zip_source_t* data =
            DeflatedSource::create(archive, std::move(device), source, readFailure);
        if (data == nullptr) {
            fail(archiveError(archive));
        }
        // The entry keeps the default method, so libzip copies the deflated stream as the
        // source describes it rather than compressing it again.
        if (zip_file_add(archive, name.constData(), data, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(data);
            fail(archiveError(archive));
        }
    }
}

// Writes the archive out and frees it.
void close(ArchivePointer& archive, const std::optional<QString>& readFailure) {
    if (zip_close(archive.get()) < 0) {
        fail(readFailure.value_or(archiveError(archive.get())));
    }
    // Closed: the archive is freed and must not be discarded again.
    static_cast<void>(archive.release());
}

}  // namespace

QByteArray BackupZip::encode(const QList<ZipEntry>& entries) {
    if (entries.isEmpty()) {
        return emptyZip();
    }
    // Declared first, so that it outlives the archive whose sources fill it.
    std::optional<QString> readFailure;
    ErrorGuard error;
    SourcePointer buffer(zip_source_buffer_create(nullptr, 0, 0, &error.error));
    if (!buffer) {
        fail(error.text());
    }
    ArchivePointer archive(zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error.error));
    if (!archive) {
        fail(error.text());
    }
    // The archive takes over one reference to the buffer; keep another to read the result.
    zip_source_keep(buffer.get());
    addEntries(archive.get(), entries, readFailure);
    close(archive, readFailure);
    return bytesOf(buffer.get());
}

void BackupZip::write(const QString& path, const QList<ZipEntry>& entries) {
    if (entries.isEmpty()) {
        if (const std::optional<QString> reason = WholeFile::write(path, emptyZip())) {
            fail(*reason);
        }
        return;
    }
    // Declared first, so that they outlive the archive written to and read through them.
    ZipFileTarget target(path);
    std::optional<QString> readFailure;
    ErrorGuard error;
    SourcePointer source(target.source(&error.error));
    if (!source) {
        fail(error.text());
    }
    ArchivePointer archive(
        zip_open_from_source(source.get(), ZIP_CREATE | ZIP_TRUNCATE, &error.error));
    if (!archive) {
        fail(target.failure().value_or(error.text()));
    }
    // The archive now owns the source and frees it when closed or discarded.
    static_cast<void>(source.release());
    addEntries(archive.get(), entries, readFailure);
    if (zip_close(archive.get()) < 0) {
        // The disk's own reason ("No space left on device"), or the file that could not be
        // read and why, says more than libzip's.
        fail(target.failure().value_or(readFailure.value_or(archiveError(archive.get()))));
    }
    static_cast<void>(archive.release());
}

QStringList BackupZip::names(const QByteArray& zip) {
    const ArchivePointer archive = openForReading(zip);
    QStringList names;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t index = 0; index < count; ++index) {
        names.append(nameAt(archive.get(), static_cast<zip_uint64_t>(index)));
    }
    return names;
}

QList<ZipEntry> BackupZip::decode(const QByteArray& zip, const ZipLimits& limits) {
    const ArchivePointer archive = openForReading(zip);
    QList<ZipEntry> entries;
    qint64 total = 0;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t index = 0; index < count; ++index) {
        const auto at = static_cast<zip_uint64_t>(index);
        ZipEntry entry{nameAt(archive.get(), at), {}};
        const qint64 limit = limits.entryBytes ? limits.entryBytes(entry.name) : limits.totalBytes;
        // A stated size beyond the limit is refused at once; a smaller one proves nothing.
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive.get(), at, 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) &&
            stat.size > static_cast<zip_uint64_t>(limit)) {
            throw ZipTooLargeException(entry.name, limit);
        }
        FilePointer file(zip_fopen_index(archive.get(), at, 0));
        if (!file) {
            fail(archiveError(archive.get()));
        }
        // The declared size is not trusted: the bytes are counted and read until the entry
        // ends, and only then does libzip check the CRC.
        char chunk[64 * 1024];
        zip_int64_t read = 0;
        while ((read = zip_fread(file.get(), chunk, sizeof chunk)) > 0) {
            if (read > limit - entry.bytes.size()) {
                throw ZipTooLargeException(entry.name, limit);
            }
            if (read > limits.totalBytes - total) {
                throw ZipTooLargeException(QString(), limits.totalBytes);
            }
            total += read;
            entry.bytes.append(chunk, static_cast<qsizetype>(read));
        }
        if (read < 0) {
            fail(QString::fromUtf8(zip_file_strerror(file.get())));
        }
        entries.append(std::move(entry));
    }
    return entries;
}

}  // namespace nivora
