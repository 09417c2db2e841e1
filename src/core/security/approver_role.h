#pragma once

#include <QString>

namespace nivora {

// An owner may approve and may change who can approve; an approver may only approve.
class ApproverRole {
public:
    enum Value { owner, approver };

    constexpr ApproverRole(Value value) : m_value(value) {}  // NOLINT: converts like an enum

    constexpr operator Value() const { return m_value; }

    // "owner" reads as owner, any other text as approver.
    static ApproverRole fromDb(const QString& text) {
        return text == QLatin1String("owner") ? owner : approver;
    }

    QString dbValue() const {
        return m_value == owner ? QStringLiteral("owner") : QStringLiteral("approver");
    }
    QString label() const {
        return m_value == owner ? QStringLiteral("Owner") : QStringLiteral("Approver");
    }

private:
    Value m_value;
};

}  // namespace nivora
