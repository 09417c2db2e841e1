#pragma once

#include <QString>

namespace nivora {

// Why two students are thought to be siblings; the father's CNIC counts first.
class MatchReason {
public:
    enum Value { cnic, phone };

    constexpr MatchReason(Value value) : m_value(value) {}  // NOLINT: converts like an enum

    constexpr operator Value() const { return m_value; }

    // "Same father's CNIC", "Same guardian phone".
    QString label() const;

private:
    Value m_value;
};

}  // namespace nivora
