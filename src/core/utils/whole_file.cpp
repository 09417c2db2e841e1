#include "core/utils/whole_file.h"

#include <QSaveFile>

namespace nivora {

std::optional<QString> WholeFile::write(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // Unbuffered: a write the disk cuts short through Qt's buffer is reported to no one, and
    // commit() would then rename the cut file into place as if it were whole.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return file.errorString();
    }
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0) {
            // The temporary file goes with `file`.
            return file.errorString();
        }
        done += written;
    }
    if (!file.commit()) {
        return file.errorString();
    }
    return std::nullopt;
}

}  // namespace nivora
