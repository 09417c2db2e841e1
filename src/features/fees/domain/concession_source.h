#pragma once

#include <QString>

#include <array>

namespace nivora {

// Who gave a discount: the office by hand, or the sibling rule.
class ConcessionSource {
public:
    enum Value { manual, sibling };

    constexpr ConcessionSource(Value value) : m_value(value) {}  // NOLINT: converts like an enum

    constexpr operator Value() const { return m_value; }

    static constexpr std::array<Value, 2> all() { return {manual, sibling}; }

    // The source stored as exactly `text`; any other text is manual.
    static ConcessionSource fromDb(const QString& text);

    QString dbValue() const;
    // "Discount", "Sibling discount".
    QString label() const;

private:
    Value m_value;
};

}  // namespace nivora
