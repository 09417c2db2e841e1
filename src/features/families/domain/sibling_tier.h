#pragma once

#include "features/fees/domain/concession_kind.h"

#include <QString>

namespace nivora {

// One place of the sibling discount rule: from the `position`th child of a family on, a
// percentage or fixed amount off.
struct SiblingTier {
    // 1 or more.
    int position = 1;
    ConcessionKind kind = ConcessionKind::percent;
    // Hundredths of a percent or paisa; 0 means no discount.
    qint64 value = 0;

    // "None", "10%", "12.5%" or "Rs. 500/-".
    QString label() const;

    // The number text of a percentage, as NumberText::trimmed writes it ("10", "12.5").
    static QString _trim(double number);

    bool operator==(const SiblingTier&) const = default;
};

}  // namespace nivora
