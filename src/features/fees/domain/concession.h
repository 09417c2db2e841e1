#pragma once

#include "core/money.h"
#include "features/fees/domain/concession_kind.h"
#include "features/fees/domain/concession_source.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>
#include <set>

namespace nivora {

// A standing discount of one student: a percentage of, or a fixed amount off, chosen fee
// heads (and, when asked, extra charges without a head) for a range of whole months. One row
// of concessions with its rows of concession_heads.
struct Concession {
    // Nothing for a discount not stored yet.
    std::optional<qint64> id{};
    qint64 studentId = 0;
    ConcessionKind kind = ConcessionKind::percent;
    // Hundredths of a percent (1250 = 12.5%) or paisa taken off each month.
    qint64 value = 0;
    std::set<qint64> headIds{};
    // Also comes off lines without a fee head.
    bool coversExtra = false;
    ConcessionSource source = ConcessionSource::manual;
    // Copied onto every share the discount gives.
    std::optional<QString> reason{};
    // Applies from this date's month ...
    QDate activeFrom{};
    // ... up to and including this date's month; nothing for open-ended.
    std::optional<QDate> activeTo{};
    std::optional<qint64> approverId{};
    std::optional<QDateTime> approvedAt{};

    // "10%", "12.5%" or "Rs. 500/-".
    QString label() const;
    Money fixedAmount() const { return Money(value); }
    // True when it has an end and that end's month lies before the month of `month`.
    bool endedBefore(const QDate& month) const;
    // True when the month of `month` lies between the start and end months, both included.
    bool isActiveIn(const QDate& month) const;
    // Year x 12 + month: every month comparison of discounts uses it.
    static int monthIndex(const QDate& date) { return date.year() * 12 + date.month(); }

    // The same discount under another id, or under its own when none is given.
    Concession copyWith(std::optional<qint64> newId = std::nullopt) const;

    bool operator==(const Concession&) const = default;
};

}  // namespace nivora
