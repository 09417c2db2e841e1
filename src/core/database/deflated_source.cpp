/*
 * Runs a libzip callback source. libzip sends commands: open sets up the ISA-L stream and buffers,
 * and read drains the output buffer. When it is drained, read calls deflateMore, which reads the
 * next piece of the device, extends the CRC and deflates it. Errors are set in m_error, which
 * libzip fetches through the error command; a reading failure also fills the caller's failure
 * text.
 */
#include "core/database/deflated_source.h"

#include <isa-l/crc.h>

#include <algorithm>
#include <cstring>

namespace nivora {

namespace {

// On database pages level 3 is the quickest level whose file stays within a tenth of the size
// zlib's fastest level made (levels 1 and 2 are quicker still, but their files are about a
// sixth larger); its smallest working buffer, which starts new code tables more often, makes
// the file smaller again at no cost in time.
constexpr int kDeflateLevel = 3;
constexpr quint32 kLevelBufferBytes = ISAL_DEF_LVL3_SMALL;
// This is the size of both the input and the output buffer, and the device is read at most this
// much per refill: a 2.5 MiB device is read as 1, 1 and 0.5 MiB.
constexpr qsizetype kPieceBytes = 1024 * 1024;

}  // namespace

// The size is fixed here: stat reports it before any byte is read, and reading stops at it.
DeflatedSource::DeflatedSource(std::unique_ptr<QIODevice> device, const QString& name,
                               std::optional<QString>& failure)
    : m_device(std::move(device)), m_name(name), m_failure(failure), m_size(m_device->size()) {
    zip_error_init(&m_error);
}

DeflatedSource::~DeflatedSource() {
    zip_error_fini(&m_error);
}

zip_source_t* DeflatedSource::create(zip_t* archive, std::unique_ptr<QIODevice> device,
                                     const QString& name, std::optional<QString>& failure) {
    // Once zip_source_function succeeds, libzip owns the state and frees it through
    // ZIP_SOURCE_FREE. Otherwise nothing owns it, so it is deleted here.
    auto* state = new DeflatedSource(std::move(device), name, failure);
    zip_source_t* source = zip_source_function(archive, &DeflatedSource::callback, state);
    if (source == nullptr) {
        delete state;
    }
    return source;
}

zip_int64_t DeflatedSource::callback(void* state, void* data, zip_uint64_t length,
                                     zip_source_cmd_t command) {
    return static_cast<DeflatedSource*>(state)->run(data, length, command);
}

zip_int64_t DeflatedSource::run(void* data, zip_uint64_t length, zip_source_cmd_t command) {
    switch (command) {
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ,
                                                  ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        case ZIP_SOURCE_STAT:
            if (length < sizeof(zip_stat_t)) {
                return fail(ZIP_ER_INVAL);
            }
            stat(*static_cast<zip_stat_t*>(data));
            return static_cast<zip_int64_t>(sizeof(zip_stat_t));
        case ZIP_SOURCE_OPEN:
            return open() ? 0 : -1;
        case ZIP_SOURCE_READ:
            return read(static_cast<char*>(data), length);
        case ZIP_SOURCE_CLOSE:
            close();
            return 0;
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&m_error, data, length);
        case ZIP_SOURCE_FREE:
            delete this;
            return 0;
        default:
            return fail(ZIP_ER_OPNOTSUPP);
    }
}

bool DeflatedSource::open() {
    // The device is opened unbuffered because pieces are read straight into m_input. The seek and
    // the resets below let a second open start over from the first byte.
    if (!m_device->isOpen() && !m_device->open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        failReading(ZIP_ER_OPEN);
        return false;
    }
    if (!m_device->seek(0)) {
        failReading(ZIP_ER_SEEK);
        return false;
    }
    m_input = QByteArray(kPieceBytes, Qt::Uninitialized);
    m_output = QByteArray(kPieceBytes, Qt::Uninitialized);
    m_levelBuffer = QByteArray(static_cast<qsizetype>(kLevelBufferBytes), Qt::Uninitialized);
    // Level 3 needs its own working buffer. IGZIP_DEFLATE makes a raw stream with no gzip or zlib
    // wrapper, which is the form a ZIP entry stores.
    isal_deflate_init(&m_stream);
    m_stream.level = kDeflateLevel;
    m_stream.level_buf = reinterpret_cast<quint8*>(m_levelBuffer.data());
    m_stream.level_buf_size = kLevelBufferBytes;
    m_stream.gzip_flag = IGZIP_DEFLATE;
    m_stream.flush = NO_FLUSH;
    m_read = 0;
    m_outputPosition = 0;
    m_outputLength = 0;
    m_ended = false;
    m_finished = false;
    m_crc = 0;
    m_deflatedSize = 0;
    return true;
}

zip_int64_t DeflatedSource::read(char* data, zip_uint64_t length) {
    zip_uint64_t given = 0;
    // Pending output is copied first, and more is deflated only once it is drained, so deflateMore
    // never overwrites bytes not yet handed over. A call returns fewer than `length` bytes only at
    // the end.
    while (given < length) {
        if (m_outputPosition < m_outputLength) {
            const auto count = static_cast<qsizetype>(std::min<zip_uint64_t>(
                length - given, static_cast<zip_uint64_t>(m_outputLength - m_outputPosition)));
            std::memcpy(data + given, m_output.constData() + m_outputPosition,
                        static_cast<size_t>(count));
            m_outputPosition += count;
            given += static_cast<zip_uint64_t>(count);
        } else if (m_ended) {
            break;
        } else if (!deflateMore()) {
            return -1;
        }
    }
    // A read that returns nothing at the end means libzip has taken every byte, so the CRC and
    // deflated size are final and stat may report them.
    if (given == 0 && m_ended) {
        m_finished = true;
    }
    return static_cast<zip_int64_t>(given);
}

bool DeflatedSource::deflateMore() {
    // New input is read only once ISA-L has consumed the last piece.
    if (m_stream.avail_in == 0 && m_read < m_size) {
        const qint64 count =
            m_device->read(m_input.data(), std::min<qint64>(kPieceBytes, m_size - m_read));
        if (count < 0) {
            failReading(ZIP_ER_READ);
            return false;
        }
        // Zero bytes before m_size is reached means the device has shrunk since the source was
        // made.
        if (count == 0) {
            failReading(ZIP_ER_READ,
                        QStringLiteral("it became shorter while the backup was written"));
            return false;
        }
        m_read += count;
        const auto* bytes = reinterpret_cast<const quint8*>(m_input.constData());
        // The CRC is the ZIP one over the original bytes, extended piece by piece.
        m_crc = crc32_gzip_refl(m_crc, bytes, static_cast<quint64>(count));
        m_stream.next_in = const_cast<quint8*>(bytes);
        m_stream.avail_in = static_cast<quint32>(count);
    }
    // Once all input is read, ISA-L may need several calls to flush the last block, so the end is
    // taken from its state rather than from this flag.
    m_stream.end_of_stream = m_read == m_size ? 1 : 0;
    m_stream.next_out = reinterpret_cast<quint8*>(m_output.data());
    m_stream.avail_out = static_cast<quint32>(m_output.size());
    if (isal_deflate(&m_stream) != COMP_OK) {
        fail(ZIP_ER_INTERNAL);
        return false;
    }
    m_outputPosition = 0;
    // The bytes produced are the buffer size less what ISA-L left unused.
    m_outputLength = m_output.size() - static_cast<qsizetype>(m_stream.avail_out);
    m_deflatedSize += static_cast<quint64>(m_outputLength);
    m_ended = m_stream.internal_state.state == ZSTATE_END;
    return true;
}

void DeflatedSource::close() {
    // The CRC and sizes are kept for libzip's last look; the buffers are not needed again.
    m_input = QByteArray();
    m_output = QByteArray();
    m_levelBuffer = QByteArray();
    m_device->close();
}

void DeflatedSource::stat(zip_stat_t& stat) const {
    zip_stat_init(&stat);
    stat.valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD;
    stat.size = static_cast<zip_uint64_t>(m_size);
    stat.comp_method = ZIP_CM_DEFLATE;
    stat.encryption_method = ZIP_EM_NONE;
    if (m_finished) {
        stat.valid |= ZIP_STAT_CRC | ZIP_STAT_COMP_SIZE;
        stat.crc = m_crc;
        stat.comp_size = m_deflatedSize;
    }
}

zip_int64_t DeflatedSource::fail(int zipError) {
    zip_error_set(&m_error, zipError, 0);
    return -1;
}

zip_int64_t DeflatedSource::failReading(int zipError, const QString& reason) {
    // A failure already recorded in `failure` is kept, so the first reason stands.
    if (!m_failure) {
        const QString why = reason.isEmpty() ? m_device->errorString() : reason;
        m_failure = QStringLiteral("%1 could not be read (%2)").arg(m_name, why);
    }
    return fail(zipError);
}

}  // namespace nivora
