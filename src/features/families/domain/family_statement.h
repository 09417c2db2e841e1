#pragma once

#include "core/money.h"
#include "features/families/domain/family.h"
#include "features/families/domain/statement_child.h"

#include <QDate>
#include <QDateTime>
#include <QList>

namespace nivora {

// What one family was billed, allowed and paid, child by child, over a range of months, and
// what it owes today. Each total sums that figure over the children.
struct FamilyStatement {
    Family family{};
    // The first days of the first and the last month, both included.
    QDate from{};
    QDate to{};
    QList<StatementChild> children{};
    // When the statement was read.
    QDateTime printedAt{};

    Money billed() const;
    Money discount() const;
    Money received() const;
    Money balance() const;
    Money outstandingNow() const;
};

}  // namespace nivora
