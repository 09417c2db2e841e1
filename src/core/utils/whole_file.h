#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace nivora {

// Writes a file whole or not at all, for every file the program saves (backups staged for a
// restore, report exports, saved documents, copied logos and receipts). The bytes go into a
// temporary file beside the target, which takes the target's name only once the disk has taken
// every byte; on any failure the temporary file goes, and a file already of that name stays as
// it was.
class WholeFile {
public:
    WholeFile() = delete;

    // Writes `bytes` to `path`: nothing when done, else the file system's reason ("No space
    // left on device").
    static std::optional<QString> write(const QString& path, const QByteArray& bytes);
};

}  // namespace nivora
