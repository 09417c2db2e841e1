#pragma once

#include <QString>

#include <array>

namespace nivora {

// Where a student stands with the school. The first two keep the student on the roll; the
// other three take them off it, and only the leaving settlement and the class pass-out set
// those on a stored student.
class StudentStatus {
public:
    enum Value { active, inactive, struckOff, passedOut, left };

    constexpr StudentStatus(Value value) : m_value(value) {}  // NOLINT: converts like an enum

    constexpr operator Value() const { return m_value; }

    // Every status, in the order the roster's status choice lists them.
    static constexpr std::array<Value, 5> all() {
        return {active, inactive, struckOff, passedOut, left};
    }

    // The stored text; any other text reads as active.
    static StudentStatus fromDb(const QString& text);

    QString dbValue() const;
    QString label() const;
    bool isOnRoll() const { return m_value == active || m_value == inactive; }

private:
    Value m_value;
};

}  // namespace nivora
