#pragma once

#include <QStringList>

namespace nivora {

// The "Copies per print" choices of the challan layout card: 1 to 4 copies, each with what
// the copies are for.
class ChallanCopies {
public:
    ChallanCopies() = delete;

    static constexpr int fewest = 1;
    static constexpr int most = 4;

    // "1", "2 (parent, school)", "3 (and bank)", "4": the choice for 1 to 4 copies.
    static QStringList labels();
    // The choice a stored count shows: held to 1..4 (a stored 0 shows 1, a stored 7 shows 4);
    // the stored count itself changes only when a choice is made.
    static int shown(int stored);
};

}  // namespace nivora
