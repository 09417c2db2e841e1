#pragma once

#include <QDateTime>
#include <QString>

#include <utility>

namespace nivora {

// One backup ZIP on disk. It holds only the file's path; its name, time and size are read
// from the file system each time they are asked for, so a file deleted since it was listed
// reports size 0 and the earliest time, and sorts after every backup still there.
class BackupFile {
public:
    explicit BackupFile(QString file) : m_file(std::move(file)) {}

    const QString& file() const { return m_file; }
    // The file's name without its folder.
    QString name() const;
    // The last-modified time; midnight at the start of 1 January of the year 0 (1 BC), local
    // time, when the file no longer exists.
    QDateTime modified() const;
    // The size in bytes; 0 when the file no longer exists.
    qint64 bytes() const;

    static QDateTime missingTime();

    bool operator==(const BackupFile&) const = default;

private:
    QString m_file;
};

}  // namespace nivora
