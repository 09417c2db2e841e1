/*
 * Converts between month sets and the stored bit mask, with January at bit 0; {1, 3} gives 1 | 4 =
 * 5, and 5 gives back {1, 3}.
 */
#include "core/academics/months.h"

namespace nivora {

MonthSet Months::of(int mask) {
    MonthSet months;
    for (int month = 1; month <= 12; ++month) {
        if ((mask & (1 << (month - 1))) != 0) {
            months.insert(month);
        }
    }
    return months;
}

int Months::mask(const MonthSet& months) {
    int mask = 0;
    for (const int month : months) {
        if (month >= 1 && month <= 12) {
            mask |= 1 << (month - 1);
        }
    }
    return mask;
}

}  // namespace nivora
