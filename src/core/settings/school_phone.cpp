/*
 * Formats a phone for print and copies it with selected fields replaced.
 */
#include "core/settings/school_phone.h"

namespace nivora {

QString SchoolPhone::display() const {
    const QString trimmedLabel = label.trimmed();
    // Only the label is trimmed; the number is shown as stored.
    return trimmedLabel.isEmpty() ? number : trimmedLabel + QStringLiteral(": ") + number;
}

SchoolPhone SchoolPhone::copyWith(const Changes& changes) const {
    return SchoolPhone{changes.label.value_or(label), changes.number.value_or(number)};
}

}  // namespace nivora
