#include "core/database/archived_session.h"

#include <QFileInfo>

namespace nivora {

bool ArchivedSession::fileExists() const {
    return QFileInfo(filePath).isFile();
}

bool ArchivedSession::overlaps(const QDate& from, const QDate& to) const {
    return !(from > endDate || to < startDate);
}

}  // namespace nivora
