#include "features/families/domain/ordinal.h"

namespace nivora {

QString ordinal(qint64 number) {
    // Remainders taken as non-negative, so a negative number still gets a suffix.
    const qint64 lastTwo = ((number % 100) + 100) % 100;
    const qint64 last = lastTwo % 10;
    const char* suffix = "th";
    if (lastTwo < 11 || lastTwo > 13) {
        if (last == 1) {
            suffix = "st";
        } else if (last == 2) {
            suffix = "nd";
        } else if (last == 3) {
            suffix = "rd";
        }
    }
    return QString::number(number) + QLatin1String(suffix);
}

}  // namespace nivora
