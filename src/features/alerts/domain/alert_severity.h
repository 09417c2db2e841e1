#pragma once

#include <QString>

#include <array>

namespace nivora {

// How urgently a student's overdue fees need chasing.
class AlertSeverity {
public:
    enum Value { info, warning, critical };

    constexpr AlertSeverity(Value value) : m_value(value) {}  // NOLINT: converts like an enum

    constexpr operator Value() const { return m_value; }

    static constexpr std::array<Value, 3> all() { return {info, warning, critical}; }

    // "Due soon", "Overdue", "Long overdue".
    QString label() const;

private:
    Value m_value;
};

}  // namespace nivora
