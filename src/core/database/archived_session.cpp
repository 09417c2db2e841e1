/*
 * Answers whether an archive's file is present now and whether its dates meet a requested range,
 * stretching unread records to their making day.
 */
#include "core/database/archived_session.h"

#include <QFileInfo>

#include <algorithm>

namespace nivora {

bool ArchivedSession::fileExists() const {
    return QFileInfo(filePath).isFile();
}

bool ArchivedSession::overlaps(const QDate& from, const QDate& to) const {
    if (!contentsRead) {
        return !(from > std::max(endDate, archivedAt.date()));
    }
    return !(from > endDate || to < startDate);
}

}  // namespace nivora
