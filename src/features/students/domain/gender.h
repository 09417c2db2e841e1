#pragma once

#include <QString>

#include <array>
#include <optional>

namespace nivora {

// A student's gender as the form records it. There is no default: a missing or unknown
// stored text reads as no gender at all.
class Gender {
public:
    enum Value { male, female };

    constexpr Gender(Value value) : m_value(value) {}  // NOLINT: converts like an enum

    constexpr operator Value() const { return m_value; }

    static constexpr std::array<Value, 2> all() { return {male, female}; }

    static std::optional<Gender> fromDb(const std::optional<QString>& text);

    QString dbValue() const;
    QString label() const;

private:
    Value m_value;
};

}  // namespace nivora
