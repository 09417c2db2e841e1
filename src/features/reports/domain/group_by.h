#pragma once

#include <QString>

#include <array>

namespace nivora {

// How a report's rows are banded.
class GroupBy {
public:
    enum Value { none, klass, month, status, method, aging, category, kind, family };

    constexpr GroupBy(Value value) : m_value(value) {}  // NOLINT: converts like an enum

    constexpr operator Value() const { return m_value; }

    static constexpr std::array<Value, 9> all() {
        return {none, klass, month, status, method, aging, category, kind, family};
    }

    // "No grouping", "Class", "Month", "Status", "Payment method", "Aging band", "Category",
    // "Kind of discount", "Family".
    QString label() const;

private:
    Value m_value;
};

}  // namespace nivora
