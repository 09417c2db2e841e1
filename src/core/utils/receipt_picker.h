#pragma once

#include <QString>

#include <optional>

namespace nivora {

// Receipt and bill files of expenses, kept in the "receipts" folder of the storage folder as
// "exp_" + microseconds + extension. Their stored path is relative to the storage folder,
// always with "/" ("receipts/exp_1717050123456789.jpg"). A stored path is outside input: it
// is used only when it lies inside the "receipts" folder.
//
// The file dialog itself is on the widget side (FilePickerDialog::pickReceipt); this class
// holds no state and never touches the database.
class ReceiptPicker {
public:
    ReceiptPicker() = delete;

    // The one type group the receipt dialog offers.
    static QString nameFilter();

    // Copies `pickedFile` into the "receipts" folder (made when missing) under a name built
    // from `microsecondsSinceEpoch` and returns its stored path. A name already taken moves
    // on by one microsecond, so no receipt ever overwrites another. Throws
    // StorageFileException when the file is larger than a backup can restore, the folder
    // cannot be made or the copy fails.
    static QString copyIn(const QString& pickedFile, const QString& storageDir,
                          qint64 microsecondsSinceEpoch);

    // Microseconds since 1 January 1970 UTC, now: the stamp in a new receipt's name.
    static qint64 currentMicroseconds();

    // The full path of the receipt file, or "" when there is no path or it leads outside the
    // "receipts" folder.
    static QString fullPath(const std::optional<QString>& path, const QString& storageDir);

    // False for no path or an empty one (without touching the disk) and for a path outside
    // the "receipts" folder; otherwise whether the file exists.
    static bool exists(const std::optional<QString>& path, const QString& storageDir);

    // Deletes the receipt file when it is an image or a PDF inside the "receipts" folder; a
    // file system error leaves the file where it is.
    static void remove(const std::optional<QString>& path, const QString& storageDir);

    // True for the image extensions ".png", ".jpg", ".jpeg" and ".bmp", in any case.
    static bool isImage(const QString& path);

    // Hands an image or PDF receipt to the desktop's own viewer for its type. Returns false,
    // and starts nothing, for any other kind of file, a path outside the "receipts" folder or
    // a missing file, and false too where the desktop has no viewer to offer.
    static bool openExternally(const std::optional<QString>& path, const QString& storageDir);
};

}  // namespace nivora
