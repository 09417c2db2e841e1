#include "core/database/deflated_source.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace nivora {

namespace {

// On database pages level 2 is the quickest level whose file is about the size zlib's
// fastest level made; level 1 is quicker still but its file about a tenth larger, and the
// levels above 2 cost more time than they save in size.
constexpr int kDeflateLevel = 2;

struct CompressorFree {
    void operator()(libdeflate_compressor* compressor) const {
        libdeflate_free_compressor(compressor);
    }
};

}  // namespace

zip_source_t* DeflatedSource::create(zip_t* archive, const QByteArray& bytes) {
    auto* state = new DeflatedSource(bytes);
    zip_error_init(&state->m_error);
    zip_source_t* source = zip_source_function(archive, &DeflatedSource::callback, state);
    if (source == nullptr) {
        zip_error_fini(&state->m_error);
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
        case ZIP_SOURCE_STAT: {
            if (length < sizeof(zip_stat_t)) {
                zip_error_set(&m_error, ZIP_ER_INVAL, 0);
                return -1;
            }
            // libzip decides from the stated method whether to compress, so the entry is
            // deflated before its first description.
            if (!m_measured && !deflate()) {
                return -1;
            }
            stat(*static_cast<zip_stat_t*>(data));
            return static_cast<zip_int64_t>(sizeof(zip_stat_t));
        }
        case ZIP_SOURCE_OPEN:
            // Opened again after its bytes were copied and dropped: deflate them once more.
            if (m_deflated.isNull() && !deflate()) {
                return -1;
            }
            m_readPosition = 0;
            return 0;
        case ZIP_SOURCE_READ: {
            const qsizetype left = m_deflated.size() - m_readPosition;
            const auto count = static_cast<qsizetype>(
                std::min<zip_uint64_t>(length, static_cast<zip_uint64_t>(left)));
            std::memcpy(data, m_deflated.constData() + m_readPosition, static_cast<size_t>(count));
            m_readPosition += count;
            return static_cast<zip_int64_t>(count);
        }
        case ZIP_SOURCE_CLOSE:
            // Copied into the ZIP: the sizes and CRC are kept, the bytes are not needed again.
            m_deflated = QByteArray();
            return 0;
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&m_error, data, length);
        case ZIP_SOURCE_FREE:
            zip_error_fini(&m_error);
            delete this;
            return 0;
        default:
            zip_error_set(&m_error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
    }
}

bool DeflatedSource::deflate() {
    const std::unique_ptr<libdeflate_compressor, CompressorFree> compressor(
        libdeflate_alloc_compressor(kDeflateLevel));
    if (!compressor) {
        zip_error_set(&m_error, ZIP_ER_MEMORY, 0);
        return false;
    }
    const auto size = static_cast<size_t>(m_bytes.size());
    // The bound is allocated but only the pages the stream reaches are ever touched, so an
    // entry costs about its deflated size in memory, not twice its own.
    const size_t bound = libdeflate_deflate_compress_bound(compressor.get(), size);
    m_deflated = QByteArray(static_cast<qsizetype>(bound), Qt::Uninitialized);
    const size_t written = libdeflate_deflate_compress(compressor.get(), m_bytes.constData(), size,
                                                       m_deflated.data(), bound);
    if (written == 0) {
        m_deflated = QByteArray();
        zip_error_set(&m_error, ZIP_ER_INTERNAL, 0);
        return false;
    }
    m_deflated.truncate(static_cast<qsizetype>(written));
    m_deflatedSize = written;
    m_crc = libdeflate_crc32(0, m_bytes.constData(), size);
    m_measured = true;
    return true;
}

void DeflatedSource::stat(zip_stat_t& stat) const {
    zip_stat_init(&stat);
    stat.valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD |
                 ZIP_STAT_ENCRYPTION_METHOD;
    stat.size = static_cast<zip_uint64_t>(m_bytes.size());
    stat.comp_size = m_deflatedSize;
    stat.crc = m_crc;
    stat.comp_method = ZIP_CM_DEFLATE;
    stat.encryption_method = ZIP_EM_NONE;
}

}  // namespace nivora
