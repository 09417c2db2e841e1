/*
 * Words an unread archive as report text: note() puts the session name in front of problem(),
 * which picks a clause by reason and shows the path with native separators.
 */
#include "core/database/unread_archive.h"

#include <QDir>

namespace nivora {

QString UnreadArchive::note() const {
    return name + QStringLiteral(" is not included: ") + problem() + QStringLiteral(".");
}

QString UnreadArchive::problem() const {
    const QString file = QDir::toNativeSeparators(filePath);
    switch (reason) {
        case Reason::missing:
            return QStringLiteral("its archive file %1 is missing").arg(file);
        case Reason::outsideStorage:
            return QStringLiteral(
                       "its archive file %1 is not in the program's folder, so it was "
                       "not opened")
                .arg(file);
        case Reason::unreadable:
            // Unreadable falls through to the clause after the switch, the only one that adds
            // detail.
            break;
    }
    return QStringLiteral("its archive file %1 could not be read (%2)").arg(file, detail);
}

}  // namespace nivora
