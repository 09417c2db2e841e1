/*
 * Gives each grouping its Group by label by indexing a table kept in the enum's order; at() throws
 * for a value outside it.
 */
#include "features/reports/domain/group_by.h"

namespace nivora {

QString GroupBy::label() const {
    static constexpr std::array<const char*, 9> kLabels = {
        "No grouping",      "Class", "Month", "Status", "Payment method", "Aging band", "Category",
        "Kind of discount", "Family"};
    return QString::fromLatin1(kLabels.at(m_value));
}

}  // namespace nivora
