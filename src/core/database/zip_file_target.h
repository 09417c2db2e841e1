#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>

#include <zip.h>

#include <optional>

namespace nivora {

// The file a ZIP is written to, as a libzip source. libzip's own file writer hands the disk
// a few kilobytes at a time, and on a large backup those calls cost more than the writing:
// this one gathers a megabyte before each write. Like libzip's, it writes into a temporary
// file beside the target that takes the target's name only once every byte is on the disk.
class ZipFileTarget {
public:
    explicit ZipFileTarget(const QString& path);
    ~ZipFileTarget();
    ZipFileTarget(const ZipFileTarget&) = delete;
    ZipFileTarget& operator=(const ZipFileTarget&) = delete;

    // A source for zip_open_from_source; the target must outlive the archive opened on it.
    // Null, with `error` set, on failure.
    zip_source_t* source(zip_error_t* error);
    // The file system's reason when writing the file failed ("No space left on device").
    std::optional<QString> failure() const { return m_failure; }

private:
    static zip_int64_t callback(void* state, void* data, zip_uint64_t length,
                                zip_source_cmd_t command);
    zip_int64_t run(void* data, zip_uint64_t length, zip_source_cmd_t command);
    bool begin();
    bool write(const char* data, qint64 length);
    bool flush();
    bool seek(void* data, zip_uint64_t length);
    bool commit();
    zip_int64_t fail(int zipError);
    // The file's reason, kept for failure(), and libzip's code for a failed write.
    zip_int64_t failWriting();

    QString m_path;
    std::optional<QSaveFile> m_file;
    // Bytes not yet handed to the file, which belong at m_pendingAt.
    QByteArray m_pending;
    qint64 m_pendingAt = 0;
    qint64 m_position = 0;
    qint64 m_end = 0;
    std::optional<QString> m_failure;
    zip_error_t m_error{};
};

}  // namespace nivora
