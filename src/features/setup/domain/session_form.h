#pragma once

#include "core/academics/session.h"

#include <QDate>
#include <QString>

#include <optional>

namespace nivora {

// One academic session as the setup wizard edits it: a year of the whole school, or of one
// wing when the school runs several.
struct SessionForm {
    // The sessions row; nothing until the session is first written.
    std::optional<qint64> id;
    // As typed ("2025-26"); stored as it is.
    QString name;
    // Empty when the school has one wing.
    QString wing;
    // 1 (January) to 12.
    int startMonth = 4;
    int startYear = 2000;

    struct Changes {
        std::optional<qint64> id{};
        std::optional<QString> name{};
        std::optional<QString> wing{};
        std::optional<int> startMonth{};
        std::optional<int> startYear{};
    };

    // The first day of the start month.
    QDate startDate() const;
    // The day before the same date a year on: 1 April 2025 gives 31 March 2026.
    QDate endDate() const;
    // "2025-26 (Boys)", or the name alone when there is no wing.
    QString label() const;
    // The session as stored: active, with the form's dates.
    Session session() const;
    SessionForm copyWith(const Changes& changes) const;

    bool operator==(const SessionForm&) const = default;
};

}  // namespace nivora
