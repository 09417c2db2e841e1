#pragma once

#include "core/utils/app_exception.h"

#include <QString>

#include <utility>

namespace nivora {

// Decoding a ZIP stopped at a limit of ZipLimits: one entry, or all of them together, would
// have held more bytes than allowed. The caller words it for the user.
class ZipTooLargeException : public AppException {
public:
    // `entryName` is empty when the total went over its limit.
    ZipTooLargeException(QString entryName, qint64 limit)
        : AppException(describe(entryName, limit)),
          m_entryName(std::move(entryName)),
          m_limit(limit) {}

    const QString& entryName() const { return m_entryName; }
    qint64 limit() const { return m_limit; }

private:
    static QString describe(const QString& entryName, qint64 limit) {
        const QString what = entryName.isEmpty() ? QStringLiteral("The entries") : entryName;
        return QStringLiteral("%1 hold more than %2 bytes.").arg(what).arg(limit);
    }

    QString m_entryName;
    qint64 m_limit;
};

}  // namespace nivora
