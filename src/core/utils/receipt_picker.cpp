/*
 * Copies a picked receipt file into the storage folder's "receipts" folder under a fresh stamped
 * name, and turns a stored relative path back into a full path only when it resolves inside that
 * folder. The functions that check, delete or open a receipt all go through fullPath, so each
 * applies the same confinement, and remove and openExternally also refuse any file that is not an
 * image or a PDF. Nothing is kept between calls.
 */
#include "core/utils/receipt_picker.h"

#include "core/utils/file_copy.h"
#include "core/utils/storage_file_exception.h"
#include "core/utils/storage_paths.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <chrono>

namespace nivora {

namespace {

// Both the first part of every stored path and the folder fullPath confines paths to.
const QString _receiptsFolder = QStringLiteral("receipts");

// What a receipt can be: an image or a PDF. A stored path naming anything else (a program, a
// script, the database) is never opened or deleted, even inside the receipts folder.
bool _isReceiptKind(const QString& path) {
    return ReceiptPicker::isImage(path) ||
           FileCopy::lowerExtension(path) == QStringLiteral(".pdf");
}

}  // namespace

QString ReceiptPicker::nameFilter() {
    return QStringLiteral("Receipts (*.png *.jpg *.jpeg *.bmp *.pdf)");
}

QString ReceiptPicker::copyIn(const QString& pickedFile, const QString& storageDir,
                              qint64 microsecondsSinceEpoch) {
    // Checked before the folder is made or a name chosen, so a refused file adds nothing to the
    // storage folder.
    FileCopy::refuseWhatABackupCannotCarry(
        pickedFile, QStringLiteral("That file is larger than %1, more than a backup can "
                                   "restore, so attach a smaller scan or photo of the receipt."));
    const QDir storage(storageDir);
    if (!storage.mkpath(_receiptsFolder)) {
        throw StorageFileException(
            QStringLiteral("Could not create the receipts folder in the storage folder."));
    }
    const QString extension = FileCopy::lowerExtension(pickedFile);
    QString stored;
    // Tries stamps upward until a free name is found: if "receipts/exp_1717050123456789.jpg"
    // exists, the next try is "...790.jpg". The stored path always joins with "/", whatever the
    // platform.
    for (qint64 stamp = microsecondsSinceEpoch;; ++stamp) {
        stored = _receiptsFolder + QStringLiteral("/exp_") + QString::number(stamp) + extension;
        if (!QFileInfo::exists(storage.filePath(stored))) {
            break;
        }
    }
    // The stored path is returned only after the copy has come back.
    FileCopy::copy(pickedFile, storage.filePath(stored));
    return stored;
}

qint64 ReceiptPicker::currentMicroseconds() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

QString ReceiptPicker::fullPath(const std::optional<QString>& path, const QString& storageDir) {
    // A missing or empty path gives "" without resolving anything on disk.
    if (!path || path->isEmpty()) {
        return {};
    }
    const QString full = StoragePaths::resolveInside(storageDir, *path);
    // resolveInside keeps the path within the storage folder; this second test narrows it to the
    // receipts folder, so a path naming a file at the storage folder's top level still gives "".
    if (full.isEmpty() ||
        !StoragePaths::isInside(QDir(storageDir).filePath(_receiptsFolder), full)) {
        return {};
    }
    return full;
}

bool ReceiptPicker::exists(const std::optional<QString>& path, const QString& storageDir) {
    const QString full = fullPath(path, storageDir);
    // isFile also answers false for a folder inside "receipts".
    return !full.isEmpty() && QFileInfo(full).isFile();
}

void ReceiptPicker::remove(const std::optional<QString>& path, const QString& storageDir) {
    // The kind check comes first and needs no disk access; only a path ending in an image or PDF
    // extension is resolved and deleted.
    if (path && _isReceiptKind(*path) && exists(path, storageDir)) {
        QFile::remove(fullPath(path, storageDir));
    }
}

bool ReceiptPicker::isImage(const QString& path) {
    static const QStringList images = {QStringLiteral(".png"), QStringLiteral(".jpg"),
                                       QStringLiteral(".jpeg"), QStringLiteral(".bmp")};
    return images.contains(FileCopy::lowerExtension(path));
}

bool ReceiptPicker::openExternally(const std::optional<QString>& path, const QString& storageDir) {
    if (!path || !_isReceiptKind(*path) || !exists(path, storageDir)) {
        return false;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(fullPath(path, storageDir)));
}

}  // namespace nivora
