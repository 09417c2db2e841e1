#pragma once

#include <QString>

namespace nivora {

// File names offered for saving a printed document or an export are built from receipt and
// challan numbers and people's names, which can hold any character. These make such a name a
// plain base name every desktop accepts: never a path, never a reserved device name.
class SafeFileName {
public:
    // `stem` with every character a desktop forbids in a file name ("<>:"/\|?*" and control
    // characters) replaced by "-", without leading or trailing spaces and dots, a reserved
    // device name ("CON", "NUL", "COM1", ...) given a "_" in front, cut to a length every file
    // system takes, and "document" when nothing is left; then `extension` (".pdf") appended.
    static QString from(const QString& stem, const QString& extension);
};

}  // namespace nivora
