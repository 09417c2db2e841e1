#include "core/database/backup_file.h"

#include <QFileInfo>

namespace nivora {

QString BackupFile::name() const {
    return QFileInfo(m_file).fileName();
}

QDateTime BackupFile::modified() const {
    const QFileInfo info(m_file);
    return info.exists() ? info.lastModified() : missingTime();
}

qint64 BackupFile::bytes() const {
    const QFileInfo info(m_file);
    return info.exists() ? info.size() : 0;
}

QDateTime BackupFile::missingTime() {
    // Qt counts years without a year 0: year -1 is the year astronomers call 0.
    return QDateTime(QDate(-1, 1, 1), QTime(0, 0));
}

}  // namespace nivora
