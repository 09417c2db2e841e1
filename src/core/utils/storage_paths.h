#pragma once

#include <QString>

namespace nivora {

// Paths read back from the database or from a backup are outside input: the program only
// opens, reads or deletes files that lie inside its own storage folder.
class StoragePaths {
public:
    // True when `path` names something inside `folder` (at any depth), after resolving ".."
    // and, where the files exist, symbolic links. The folder itself is not inside itself.
    static bool isInside(const QString& folder, const QString& path);

    // `relative` joined to `folder`, or an empty string when the result would lie outside it
    // (an absolute path elsewhere, "..", a drive letter).
    static QString resolveInside(const QString& folder, const QString& relative);
};

}  // namespace nivora
