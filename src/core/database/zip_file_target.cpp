#include "core/database/zip_file_target.h"

#include <cerrno>

namespace nivora {

namespace {

constexpr qsizetype kGatheredBytes = 1024 * 1024;

}  // namespace

ZipFileTarget::ZipFileTarget(const QString& path) : m_path(path) {
    zip_error_init(&m_error);
}

ZipFileTarget::~ZipFileTarget() {
    zip_error_fini(&m_error);
}

zip_source_t* ZipFileTarget::source(zip_error_t* error) {
    return zip_source_function_create(&ZipFileTarget::callback, this, error);
}

zip_int64_t ZipFileTarget::callback(void* state, void* data, zip_uint64_t length,
                                    zip_source_cmd_t command) {
    return static_cast<ZipFileTarget*>(state)->run(data, length, command);
}

zip_int64_t ZipFileTarget::run(void* data, zip_uint64_t length, zip_source_cmd_t command) {
    switch (command) {
        case ZIP_SOURCE_SUPPORTS:
            return ZIP_SOURCE_SUPPORTS_WRITABLE;
        case ZIP_SOURCE_STAT:
            // The ZIP is always written anew: libzip reads this as a file not there yet.
            zip_error_set(&m_error, ZIP_ER_READ, ENOENT);
            return -1;
        case ZIP_SOURCE_BEGIN_WRITE:
            return begin() ? 0 : -1;
        case ZIP_SOURCE_WRITE:
            return write(static_cast<const char*>(data), static_cast<qint64>(length))
                       ? static_cast<zip_int64_t>(length)
                       : -1;
        case ZIP_SOURCE_TELL_WRITE:
            return m_position;
        case ZIP_SOURCE_SEEK_WRITE:
            return seek(data, length) ? 0 : -1;
        case ZIP_SOURCE_COMMIT_WRITE:
            return commit() ? 0 : -1;
        case ZIP_SOURCE_ROLLBACK_WRITE:
            // The temporary file goes with the save file; a file of the target's name stays.
            m_file.reset();
            m_pending = QByteArray();
            return 0;
        case ZIP_SOURCE_REMOVE:
            // libzip asks this of an archive left without entries. BackupZip writes that one
            // itself, and a file already at the path is never deleted in its place.
            return fail(ZIP_ER_OPNOTSUPP);
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&m_error, data, length);
        case ZIP_SOURCE_FREE:
            // Owned by whoever made the target, which outlives the archive.
            return 0;
        default:
            return fail(ZIP_ER_OPNOTSUPP);
    }
}

bool ZipFileTarget::begin() {
    m_file.emplace(m_path);
    // Unbuffered, so that a write the disk cuts short is reported here and never committed.
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        m_failure = m_file->errorString();
        m_file.reset();
        fail(ZIP_ER_TMPOPEN);
        return false;
    }
    m_pending = QByteArray();
    m_pending.reserve(kGatheredBytes);
    m_pendingAt = 0;
    m_position = 0;
    m_end = 0;
    return true;
}

bool ZipFileTarget::write(const char* data, qint64 length) {
    // A seek writes out what is gathered first, so the gathered bytes always end here.
    m_pending.append(data, static_cast<qsizetype>(length));
    m_position += length;
    m_end = qMax(m_end, m_position);
    return m_pending.size() < kGatheredBytes || flush();
}

bool ZipFileTarget::flush() {
    if (m_pending.isEmpty()) {
        return true;
    }
    if (m_file->pos() != m_pendingAt && !m_file->seek(m_pendingAt)) {
        failWriting();
        return false;
    }
    for (qint64 done = 0; done < m_pending.size();) {
        const qint64 written = m_file->write(m_pending.constData() + done, m_pending.size() - done);
        if (written <= 0) {
            failWriting();
            return false;
        }
        done += written;
    }
    m_pendingAt += m_pending.size();
    m_pending.truncate(0);
    return true;
}

bool ZipFileTarget::seek(void* data, zip_uint64_t length) {
    if (!flush()) {
        return false;
    }
    const zip_int64_t position =
        zip_source_seek_compute_offset(static_cast<zip_uint64_t>(m_position),
                                       static_cast<zip_uint64_t>(m_end), data, length, &m_error);
    if (position < 0) {
        return false;
    }
    m_position = position;
    m_pendingAt = position;
    return true;
}

bool ZipFileTarget::commit() {
    if (!flush()) {
        return false;
    }
    if (!m_file->commit()) {
        failWriting();
        return false;
    }
    m_file.reset();
    return true;
}

zip_int64_t ZipFileTarget::fail(int zipError) {
    zip_error_set(&m_error, zipError, 0);
    return -1;
}

zip_int64_t ZipFileTarget::failWriting() {
    m_failure = m_file->errorString();
    return fail(ZIP_ER_WRITE);
}

}  // namespace nivora
