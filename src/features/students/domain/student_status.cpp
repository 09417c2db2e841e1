#include "features/students/domain/student_status.h"

namespace nivora {

StudentStatus StudentStatus::fromDb(const QString& text) {
    for (const Value value : all()) {
        if (StudentStatus(value).dbValue() == text) {
            return value;
        }
    }
    return active;
}

QString StudentStatus::dbValue() const {
    switch (m_value) {
        case active:
            return QStringLiteral("active");
        case inactive:
            return QStringLiteral("inactive");
        case struckOff:
            return QStringLiteral("struck_off");
        case passedOut:
            return QStringLiteral("passed_out");
        case left:
            return QStringLiteral("left");
    }
    return QStringLiteral("active");
}

QString StudentStatus::label() const {
    switch (m_value) {
        case active:
            return QStringLiteral("Active");
        case inactive:
            return QStringLiteral("Inactive");
        case struckOff:
            return QStringLiteral("Struck off");
        case passedOut:
            return QStringLiteral("Passed out");
        case left:
            return QStringLiteral("Left");
    }
    return QStringLiteral("Active");
}

}  // namespace nivora
