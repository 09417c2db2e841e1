#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace nivora {

// The months a term covers and the month in which it is billed; also one class's own dates
// for a term. Months are 1 to 12.
struct TermPeriod {
    int startYear = 0;
    int startMonth = 1;
    int endYear = 0;
    int endMonth = 1;
    int billingYear = 0;
    int billingMonth = 1;

    struct Changes {
        std::optional<int> startYear{};
        std::optional<int> startMonth{};
        std::optional<int> endYear{};
        std::optional<int> endMonth{};
        std::optional<int> billingYear{};
        std::optional<int> billingMonth{};
    };

    // The first day of the end month.
    QDate end() const;
    // "Apr 2025", or "Apr 2025 to Jun 2025" when the end month differs.
    QString label() const;
    TermPeriod copyWith(const Changes& changes) const;

    bool operator==(const TermPeriod&) const = default;
};

}  // namespace nivora
