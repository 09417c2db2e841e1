/*
 * Copies an outside file into the storage folder by reading it whole into memory and passing the
 * bytes to WholeFile::write, turning each read or write failure into a StorageFileException worded
 * for the user.
 */
#include "core/utils/file_copy.h"

#include "core/database/restore_limits.h"
#include "core/utils/storage_file_exception.h"
#include "core/utils/whole_file.h"

#include <QFile>
#include <QFileInfo>

namespace nivora {

void FileCopy::copy(const QString& source, const QString& target) {
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly)) {
        throw StorageFileException(
            QStringLiteral("Could not read the chosen file: %1.").arg(input.errorString()));
    }
    const QByteArray bytes = input.readAll();
    // Read errors are checked again after readAll, so a read that fails part way never reaches the
    // write.
    if (input.error() != QFileDevice::NoError) {
        throw StorageFileException(
            QStringLiteral("Could not read the chosen file: %1.").arg(input.errorString()));
    }

    // A returned reason means the write failed; an empty optional means the target now holds the
    // bytes.
    if (const std::optional<QString> reason = WholeFile::write(target, bytes)) {
        throw StorageFileException(
            QStringLiteral("Could not save a copy in the storage folder: %1.").arg(*reason));
    }
}

void FileCopy::refuseWhatABackupCannotCarry(const QString& source, const QString& sentence) {
    const qint64 limit = RestoreLimits().fileBytes;
    if (QFileInfo(source).size() > limit) {
        throw StorageFileException(sentence.arg(RestoreLimits::sizeText(limit)));
    }
}

QString FileCopy::lowerExtension(const QString& path) {
    const QString suffix = QFileInfo(path).suffix();
    // "photo.JPG" gives ".jpg", "a.tar.GZ" gives ".gz", and a name without a suffix gives ""
    // rather than a lone point.
    return suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix.toLower();
}

}  // namespace nivora
