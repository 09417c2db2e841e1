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

QString LogoPicker::copyIn(const QString& pickedFile, const QString& storageDir) {
    FileCopy::refuseWhatABackupCannotCarry(
        pickedFile, QStringLiteral("That picture is larger than %1, more than a backup can "
                                   "restore, so choose a smaller picture for the logo."));
    const QString name = _logoBaseName + FileCopy::lowerExtension(pickedFile);
    FileCopy::copy(pickedFile, QDir(storageDir).filePath(name));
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

void LogoPicker::keepOnly(const std::optional<QString>& savedPath, const QString& storageDir) {
    QString kept;
    if (savedPath && !savedPath->isEmpty()) {
        kept = StoragePaths::resolveInside(storageDir, *savedPath);
        if (kept.isEmpty()) {
            // A saved path that leads elsewhere names no file of this folder: nothing is
            // known to be unused, so nothing goes.
            return;
        }
        kept = QFileInfo(kept).absoluteFilePath();
    }
    const QDir folder(storageDir);
    const QFileInfoList logos = folder.entryInfoList(
        QStringList{_logoBaseName + QStringLiteral(".*")}, QDir::Files | QDir::Hidden);
    for (const QFileInfo& logo : logos) {
        // Compared without letter case: on the office PC's file system school_logo.PNG and
        // school_logo.png are one file.
        if (logo.absoluteFilePath().compare(kept, Qt::CaseInsensitive) != 0) {
            QFile::remove(logo.absoluteFilePath());
        }
    }
}

}  // namespace nivora
