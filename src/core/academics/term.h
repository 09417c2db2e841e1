#pragma once

#include "core/academics/term_period.h"

#include <QString>

#include <optional>

namespace nivora {

// One term of a session, one row of terms.
struct Term {
    // Nothing for a term not yet stored.
    std::optional<qint64> id;
    qint64 sessionId = 0;
    QString name;
    TermPeriod period;
    int sortOrder = 0;

    struct Changes {
        std::optional<QString> name{};
        std::optional<TermPeriod> period{};
    };

    // The same term with the name or the period replaced; id, session and order are kept.
    Term copyWith(const Changes& changes) const;

    bool operator==(const Term&) const = default;
};

}  // namespace nivora
