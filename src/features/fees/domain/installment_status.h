#pragma once

#include <QString>

#include <array>

namespace nivora {

// Where one instalment of a plan stands on a day; computed, never stored.
class InstallmentStatus {
public:
    enum Value { paid, partial, due, overdue, upcoming };

    constexpr InstallmentStatus(Value value) : m_value(value) {}  // NOLINT: converts like an enum

    constexpr operator Value() const { return m_value; }

    static constexpr std::array<Value, 5> all() { return {paid, partial, due, overdue, upcoming}; }

    // "Paid", "Part paid", "Due", "Overdue", "Upcoming": the text of the status pill.
    QString label() const;

private:
    Value m_value;
};

}  // namespace nivora
