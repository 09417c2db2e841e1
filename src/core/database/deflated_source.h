#pragma once

#include <QByteArray>

#include <zip.h>

namespace nivora {

// A libzip source that hands over one entry's bytes already deflated, with their CRC and both
// sizes, so that libzip copies the stream into the ZIP instead of compressing it again. The
// deflating is done by libdeflate, which on database pages is several times quicker than
// zlib's fastest level for a file of about the same size.
//
// Only one entry's deflated bytes are held at a time: they are made when libzip first asks
// about the entry and dropped when it has copied them, so a backup never holds more than the
// largest entry twice over.
class DeflatedSource {
public:
    // A source for `bytes` owned by `archive`; null, with the archive's error set, on failure.
    // `bytes` must stay valid until the archive is closed or discarded.
    static zip_source_t* create(zip_t* archive, const QByteArray& bytes);

private:
    explicit DeflatedSource(const QByteArray& bytes) : m_bytes(bytes) {}

    static zip_int64_t callback(void* state, void* data, zip_uint64_t length,
                                zip_source_cmd_t command);
    zip_int64_t run(void* data, zip_uint64_t length, zip_source_cmd_t command);
    bool deflate();
    void stat(zip_stat_t& stat) const;

    const QByteArray m_bytes;
    QByteArray m_deflated;
    bool m_measured = false;
    zip_uint64_t m_deflatedSize = 0;
    zip_uint32_t m_crc = 0;
    qsizetype m_readPosition = 0;
    zip_error_t m_error{};
};

}  // namespace nivora
