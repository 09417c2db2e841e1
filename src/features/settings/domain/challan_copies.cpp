/*
 * Gives the labels of the copy choices and holds a stored copy count to the fewest..most range
 * those choices cover.
 */
#include "features/settings/domain/challan_copies.h"

#include <algorithm>

namespace nivora {

QStringList ChallanCopies::labels() {
    return {QStringLiteral("1"), QStringLiteral("2 (parent, school)"),
            QStringLiteral("3 (and bank)"), QStringLiteral("4")};
}

int ChallanCopies::shown(int stored) {
    return std::clamp(stored, fewest, most);
}

}  // namespace nivora
