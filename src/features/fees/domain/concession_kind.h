#pragma once

#include <QString>

#include <array>

namespace nivora {

// Whether a discount is a percentage of the charges it covers or a fixed amount off them.
class ConcessionKind {
public:
    enum Value { percent, fixed };

    constexpr ConcessionKind(Value value) : m_value(value) {}  // NOLINT: converts like an enum

    constexpr operator Value() const { return m_value; }

    static constexpr std::array<Value, 2> all() { return {percent, fixed}; }

    // The kind stored as exactly `text`. The table admits only the two texts, so any other
    // text means a damaged row and throws FormatException rather than guessing a kind.
    static ConcessionKind fromDb(const QString& text);

    QString dbValue() const;
    // "Percentage", "Fixed amount".
    QString label() const;

private:
    Value m_value;
};

}  // namespace nivora
