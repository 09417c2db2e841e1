#pragma once

#include <QString>

#include <array>

namespace nivora {

// The Show choice of the reports that list challans or charges: which rows to keep, judged by
// the tone of the row's status cell (rowTone), so a kept row is one shown in that colour.
class StatusFilter {
public:
    enum Value { any, paid, partPaid, unpaid };

    constexpr StatusFilter(Value value) : m_value(value) {}  // NOLINT: converts like an enum

    constexpr operator Value() const { return m_value; }

    static constexpr std::array<Value, 4> all() { return {any, paid, partPaid, unpaid}; }

    // "Any status", "Settled", "Part paid", "Unpaid or overdue".
    QString label() const;
    // Whether a row whose status cell reads `statusText` stays: every row under any; settled
    // rows under paid, part-way rows under partPaid, owing rows under unpaid.
    bool keeps(const QString& statusText) const;

private:
    Value m_value;
};

}  // namespace nivora
