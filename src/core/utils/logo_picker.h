#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace nivora {

// The school logo kept in the storage folder as "school_logo" with the picked file's
// extension. Its stored path (the school profile's logo path) is that file name alone. A
// stored path is outside input: it is used only when it lies inside the storage folder.
//
// The file dialog itself is on the widget side (FilePickerDialog::pickLogo); this class holds
// no state and never touches the database.
class LogoPicker {
public:
    LogoPicker() = delete;

    // The one type group the logo dialog offers.
    static QString nameFilter();

    // Copies `pickedFile` into the storage folder as the logo, replacing a logo of the same
    // name, and returns the new stored path. A logo of another name is left in place: it is
    // still the one the saved profile names until the profile naming the new one is saved
    // (see keepOnly). Throws StorageFileException when the file is larger than a backup can
    // restore or the copy fails.
    static QString copyIn(const QString& pickedFile, const QString& storageDir);

    // The bytes of the logo file, or nothing when there is no path, the path leads outside
    // the storage folder, or the file is missing or unreadable.
    static std::optional<QByteArray> readBytes(const std::optional<QString>& logoPath,
                                               const QString& storageDir);

    // Deletes the logo file when it exists. Only a "school_logo" file directly inside the
    // storage folder is ever deleted, whatever the stored path says; a file system error
    // leaves the file where it is.
    static void remove(const std::optional<QString>& logoPath, const QString& storageDir);

    // Deletes every logo file in the storage folder but the one `savedPath` names (all of
    // them when it is empty): called once the profile naming that logo, or none, is saved,
    // so an old logo goes only when nothing names it any more, and a logo picked but never
    // saved does not linger. A file that cannot be deleted is left.
    static void keepOnly(const std::optional<QString>& savedPath, const QString& storageDir);
};

}  // namespace nivora
