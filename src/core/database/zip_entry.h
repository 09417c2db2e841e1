#pragma once

#include <QByteArray>
#include <QString>

namespace nivora {

// One entry of a ZIP file held in memory: its name with "/" as separator, and its bytes. A
// folder entry has a name ending in "/" and no bytes.
struct ZipEntry {
    QString name;
    QByteArray bytes;

    bool isFolder() const { return name.endsWith(QLatin1Char('/')); }
    bool operator==(const ZipEntry&) const = default;
};

}  // namespace nivora
