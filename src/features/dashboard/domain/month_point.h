#pragma once

#include "core/money.h"

#include <QDate>

namespace nivora {

// One month of the collection trend: what was billed for the month and what came in during it.
struct MonthPoint {
    // The 1st of the month.
    QDate month;
    Money billed;
    Money collected;

    bool operator==(const MonthPoint&) const = default;
};

}  // namespace nivora
