#pragma once

#include "core/money.h"
#include "features/families/domain/child_dues.h"
#include "features/families/domain/family.h"

#include <QDateTime>
#include <QList>

namespace nivora {

// What a household owes: one line per child in family order. Each total sums that figure
// over the children; a family without children owes nothing.
struct FamilyDues {
    Family family{};
    QList<ChildDues> children{};
    // The moment the dues were worked out for; its month is the as-of month.
    QDateTime asOf{};

    Money thisMonth() const;
    Money earlier() const;
    Money ahead() const;
    Money advance() const;
    Money total() const;

    bool operator==(const FamilyDues&) const = default;
};

}  // namespace nivora
