#pragma once

#include "support/fixture_school.h"

namespace nivora::testing {

// Bills April 2025 on 1 April and May 2025 on 1 May for the fixture school's roster (Sara,
// admitted on 20 May, from May), without carrying arrears forward, so each challan owes only
// its own month; the clock is left at 1 May, 9:00.
inline void billAprilAndMay(FixtureSchool& school) {
    const AppSettings noArrears = AppSettings().copyWith({.arrearsCarryForward = false});
    school.clock().setNow(QDateTime(QDate(2025, 4, 1), QTime(9, 0)));
    school.bill(2025, 4, noArrears);
    school.clock().setNow(QDateTime(QDate(2025, 5, 1), QTime(9, 0)));
    school.bill(2025, 5, noArrears);
}

}  // namespace nivora::testing
