#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <isa-l/igzip_lib.h>
#include <zip.h>

#include <memory>
#include <optional>

namespace nivora {

// A libzip source that hands over one entry already deflated, so that libzip copies the stream
// into the ZIP instead of compressing it again: it states the deflate method and the original
// size before the copy, and the CRC and deflated size once the last byte has been read. The
// deflating is done by the storage library ISA-L, which on database pages is several times
// quicker than zlib's fastest level.
//
// The entry is read and deflated a piece at a time as libzip copies it, through two buffers of
// a megabyte that live only while the entry is being written: a backup never holds a whole
// database in memory, and a fresh page of memory is costly enough to be worth not touching.
class DeflatedSource {
public:
    // A source owned by `archive` that reads `device` (not yet open) from its start; null,
    // with the archive's error set, on failure. A device over bytes in memory must leave them
    // valid until the archive is closed or discarded. When the device cannot be read,
    // `failure` receives a sentence naming it by `name` with the system's reason (libzip's
    // own text would read "Read error: Success"); it must outlive the archive.
    static zip_source_t* create(zip_t* archive, std::unique_ptr<QIODevice> device,
                                const QString& name, std::optional<QString>& failure);

    ~DeflatedSource();
    DeflatedSource(const DeflatedSource&) = delete;
    DeflatedSource& operator=(const DeflatedSource&) = delete;

private:
    DeflatedSource(std::unique_ptr<QIODevice> device, const QString& name,
                   std::optional<QString>& failure);

    static zip_int64_t callback(void* state, void* data, zip_uint64_t length,
                                zip_source_cmd_t command);
    zip_int64_t run(void* data, zip_uint64_t length, zip_source_cmd_t command);
    bool open();
    // Copies up to `length` deflated bytes into `data`; -1 on failure.
    zip_int64_t read(char* data, zip_uint64_t length);
    // Deflates the next piece of input into the output buffer.
    bool deflateMore();
    void close();
    void stat(zip_stat_t& stat) const;
    zip_int64_t fail(int zipError);
    // Fails with the device's own reason, or `reason` when the device gives none.
    zip_int64_t failReading(int zipError, const QString& reason = QString());

    std::unique_ptr<QIODevice> m_device;
    QString m_name;
    std::optional<QString>& m_failure;
    // The size the device had when the source was made; the entry must keep it.
    qint64 m_size = 0;
    qint64 m_read = 0;
    QByteArray m_input;
    QByteArray m_output;
    QByteArray m_levelBuffer;
    isal_zstream m_stream{};
    qsizetype m_outputPosition = 0;
    qsizetype m_outputLength = 0;
    bool m_ended = false;
    // Every deflated byte handed over: the CRC and the deflated size are known.
    bool m_finished = false;
    quint32 m_crc = 0;
    quint64 m_deflatedSize = 0;
    zip_error_t m_error{};
};

}  // namespace nivora
