#include "core/utils/logo_picker.h"

#include "core/utils/file_copy.h"
#include "core/utils/storage_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace nivora {

namespace {

const QString _logoBaseName = QStringLiteral("school_logo");

}  // namespace

QString LogoPicker::nameFilter() {
    return QStringLiteral("Images (*.png *.jpg *.jpeg *.bmp)");
}

QString LogoPicker::copyIn(const QString& pickedFile, const std::optional<QString>& current,
                           const QString& storageDir) {
    const QString name = _logoBaseName + FileCopy::lowerExtension(pickedFile);
    FileCopy::copy(pickedFile, QDir(storageDir).filePath(name));
    // Only after the new logo is written, so a failed copy leaves the old one in use.
    if (current && !current->isEmpty() && *current != name) {
        remove(current, storageDir);
    }
    return name;
}

std::optional<QByteArray> LogoPicker::readBytes(const std::optional<QString>& logoPath,
                                                const QString& storageDir) {
    if (!logoPath || logoPath->isEmpty()) {
        return std::nullopt;
    }
    const QString path = StoragePaths::resolveInside(storageDir, *logoPath);
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return file.readAll();
}

void LogoPicker::remove(const std::optional<QString>& logoPath, const QString& storageDir) {
    if (!logoPath || logoPath->isEmpty()) {
        return;
    }
    const QString path = StoragePaths::resolveInside(storageDir, *logoPath);
    if (path.isEmpty()) {
        return;
    }
    // A stored path naming the database or an archive must never delete it.
    const QFileInfo info(path);
    const bool isLogoFile =
        info.fileName().startsWith(_logoBaseName) && QDir(info.absolutePath()) == QDir(storageDir);
    if (isLogoFile && info.isFile()) {
        QFile::remove(path);
    }
}

}  // namespace nivora
