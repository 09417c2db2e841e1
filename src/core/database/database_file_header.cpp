#include "core/database/database_file_header.h"

#include <QFile>
#include <QFileInfo>

namespace nivora {

namespace {

constexpr qsizetype headerSize = 100;
constexpr char magic[] = "SQLite format 3";  // with its terminating zero: 16 bytes

quint32 bigEndianAt(const QByteArray& bytes, qsizetype offset, int width) {
    quint32 value = 0;
    for (int index = 0; index < width; ++index) {
        value = (value << 8) | static_cast<uchar>(bytes.at(offset + index));
    }
    return value;
}

}  // namespace

DatabaseFileHeader DatabaseFileHeader::read(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() || (info.isFile() && info.size() == 0)) {
        return {Condition::Empty, 0};
    }
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        return {Condition::Unreadable, 0};
    }
    const QByteArray header = file.read(headerSize);
    const qint64 size = info.size();
    if (!header.startsWith(QByteArray(magic, sizeof magic))) {
        return {Condition::NotADatabase, 0};
    }
    if (header.size() < headerSize) {
        return {Condition::Damaged, 0};
    }
    // A page size of 1 stands for 65536; every other value must be a power of two from 512.
    const quint32 storedPageSize = bigEndianAt(header, 16, 2);
    const qint64 pageSize = storedPageSize == 1 ? 65536 : storedPageSize;
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) {
        return {Condition::NotADatabase, 0};
    }
    // SQLite writes whole pages only, with or without a write-ahead log.
    if (size % pageSize != 0) {
        return {Condition::Damaged, 0};
    }
    // The page count in the header counts only when the header says it is current; pages a
    // write-ahead log still holds have not reached the file yet.
    const quint32 pageCount = bigEndianAt(header, 28, 4);
    const bool countIsCurrent =
        pageCount != 0 && bigEndianAt(header, 24, 4) == bigEndianAt(header, 92, 4);
    const QFileInfo log(path + QStringLiteral("-wal"));
    const bool logHoldsPages = log.exists() && log.size() > 0;
    if (countIsCurrent && !logHoldsPages && qint64{pageCount} * pageSize > size) {
        return {Condition::Damaged, 0};
    }
    return {Condition::Sound, static_cast<qint32>(bigEndianAt(header, 60, 4))};
}

}  // namespace nivora
