#pragma once

#include <set>

namespace nivora {

// A set of month numbers 1 (January) to 12 (December).
using MonthSet = std::set<int>;

// Month sets as stored: a 12-bit mask in which bit 0 is January and bit 11 December.
class Months {
public:
    Months() = delete;

    // The months whose bits are set; bits above December are ignored.
    static MonthSet of(int mask);
    // The mask of the months; numbers outside 1 to 12 add nothing.
    static int mask(const MonthSet& months);
};

}  // namespace nivora
