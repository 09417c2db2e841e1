#pragma once

#include <QByteArray>
#include <QString>

namespace nivora {

// One entry of a ZIP file: its name with "/" as separator, and its bytes. A folder entry has a
// name ending in "/" and no bytes. An entry to be written may name a `file` instead of holding
// its bytes: the file is then read piece by piece as the ZIP is written, so a large file never
// stands whole in memory.
struct ZipEntry {
    QString name;
    QByteArray bytes;
    QString file{};

    bool isFolder() const { return name.endsWith(QLatin1Char('/')); }
    bool operator==(const ZipEntry&) const = default;
};

}  // namespace nivora
