#pragma once

#include <QString>

#include <array>

namespace nivora {

// What one logged edit did to a charge on an issued challan.
class ChargeEdit {
public:
    enum Value { added, changed, removed };

    constexpr ChargeEdit(Value value) : m_value(value) {}  // NOLINT: converts like an enum

    constexpr operator Value() const { return m_value; }

    static constexpr std::array<Value, 3> all() { return {added, changed, removed}; }

    // The action stored as exactly `text`; any other text reads as changed.
    static ChargeEdit fromDb(const QString& text);

    QString dbValue() const;
    // "Added", "Changed", "Removed".
    QString label() const;

private:
    Value m_value;
};

}  // namespace nivora
