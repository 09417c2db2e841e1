#pragma once

#include "core/money.h"

#include <QDate>
#include <QString>

#include <array>

namespace nivora {

// How long a balance has been overdue; computed, never stored.
class AgingBucket {
public:
    enum Value { current, upTo30, upTo60, upTo90, over90 };

    constexpr AgingBucket(Value value) : m_value(value) {}  // NOLINT: converts like an enum

    constexpr operator Value() const { return m_value; }

    static constexpr std::array<Value, 5> all() {
        return {current, upTo30, upTo60, upTo90, over90};
    }

    // "Not yet due", "1-30 days", "31-60 days", "61-90 days", "Over 90 days".
    QString label() const;

private:
    Value m_value;
};

// Nothing owed, or not yet overdue, is current; otherwise the band of overdueDays.
AgingBucket agingBucket(Money balance, const QDate& dueDate, const QDate& today);

}  // namespace nivora
