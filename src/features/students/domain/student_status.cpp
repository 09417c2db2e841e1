/*
 * Maps each StudentStatus to its stored text and label through one table indexed by the enum
 * value, so the table rows must stay in enum order.
 */
#include "features/students/domain/student_status.h"

namespace nivora {

namespace {

struct Texts {
    const char* dbValue;
    const char* label;
};

// In the order of StudentStatus::Value.
constexpr std::array<Texts, 5> texts = {{
    {"active", "Active"},
    {"inactive", "Inactive"},
    {"struck_off", "Struck off"},
    {"passed_out", "Passed out"},
    {"left", "Left"},
}};

}  // namespace

StudentStatus StudentStatus::fromDb(const QString& text) {
    for (const Value value : all()) {
        if (StudentStatus(value).dbValue() == text) {
            return value;
        }
    }
    // Empty or unknown text falls back to active rather than failing.
    return active;
}

QString StudentStatus::dbValue() const {
    return QString::fromLatin1(texts.at(m_value).dbValue);
}

QString StudentStatus::label() const {
    return QString::fromLatin1(texts.at(m_value).label);
}

}  // namespace nivora
