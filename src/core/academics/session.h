#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace nivora {

// One academic session (an academic year of one wing), one row of sessions.
struct Session {
    // Nothing for a session not yet stored.
    std::optional<qint64> id;
    QString name;
    // Empty for a school with one wing.
    QString wing;
    QDate startDate;
    QDate endDate;
    bool isActive = true;

    struct Changes {
        std::optional<bool> isActive{};
    };

    // "2025-26 (Boys)", or the name alone when there is no wing.
    QString label() const;
    // The first day of every month from the start month to the end month, both included;
    // none when the session ends before the month it starts in.
    QList<QDate> billingMonths() const;
    Session copyWith(const Changes& changes) const;

    bool operator==(const Session&) const = default;
};

}  // namespace nivora
