#include "core/database/unread_archive.h"

#include <QDir>

namespace nivora {

QString UnreadArchive::note() const {
    const QString file = QDir::toNativeSeparators(filePath);
    switch (reason) {
        case Reason::missing:
            return QStringLiteral("%1 is not included: its archive file %2 is missing.")
                .arg(name, file);
        case Reason::outsideStorage:
            return QStringLiteral(
                       "%1 is not included: its archive file %2 is not in the program's folder, "
                       "so it was not opened.")
                .arg(name, file);
        case Reason::unreadable:
            break;
    }
    return QStringLiteral("%1 is not included: its archive file %2 could not be read (%3).")
        .arg(name, file, detail);
}

}  // namespace nivora
