#include "core/utils/storage_paths.h"

#include <QDir>
#include <QFileInfo>

namespace nivora {

namespace {

// The canonical form where the file exists (symbolic links resolved), else the cleaned
// absolute form.
QString resolved(const QString& path) {
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty()) {
        return canonical;
    }
    // A missing file: resolve its folder if that exists, so a link in the folder part is
    // still seen through.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (!folder.isEmpty()) {
        return QDir::cleanPath(folder + QLatin1Char('/') + info.fileName());
    }
    return QDir::cleanPath(info.absoluteFilePath());
}

}  // namespace

bool StoragePaths::isInside(const QString& folder, const QString& path) {
    if (folder.isEmpty() || path.isEmpty()) {
        return false;
    }
    const QString base = resolved(folder);
    const QString target = resolved(path);
    const QString prefix = base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/');
#ifdef Q_OS_WIN
    return target.startsWith(prefix, Qt::CaseInsensitive) && target.size() > prefix.size();
#else
    return target.startsWith(prefix) && target.size() > prefix.size();
#endif
}

QString StoragePaths::resolveInside(const QString& folder, const QString& relative) {
    if (relative.isEmpty() || QDir::isAbsolutePath(relative) ||
        relative.contains(QLatin1Char(':')) || relative.contains(QLatin1Char('\\'))) {
        return {};
    }
    const QString joined = QDir(folder).filePath(relative);
    return isInside(folder, joined) ? QDir::cleanPath(joined) : QString();
}

}  // namespace nivora
