/*
 * Works out display text from the profile and builds changed copies of it.
 */
#include "core/settings/school_profile.h"

#include <QStringList>

namespace nivora {

bool SchoolProfile::isEmpty() const {
    return name.trimmed().isEmpty();
}

QString SchoolProfile::phoneLine() const {
    QStringList parts;
    for (const SchoolPhone& phone : phones) {
        // A phone whose number is blank after trimming is left out, so a label without a number
        // never appears.
        if (!phone.number.trimmed().isEmpty()) {
            parts.append(phone.display());
        }
    }
    return parts.join(QStringLiteral("   "));
}

SchoolProfile SchoolProfile::copyWith(const Changes& changes) const {
    SchoolProfile copy = *this;
    copy.name = changes.name.value_or(name);
    copy.address = changes.address.value_or(address);
    copy.phones = changes.phones.value_or(phones);
    copy.principalName = changes.principalName.value_or(principalName);
    // An empty logoPath change keeps the old logo, so copyWith can set a logo but never clear one.
    if (changes.logoPath) {
        copy.logoPath = changes.logoPath;
    }
    return copy;
}

}  // namespace nivora
