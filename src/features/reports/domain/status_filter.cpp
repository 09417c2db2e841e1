/*
 * Gives the Show choice its label from a table in enum order. It decides which rows to keep by
 * comparing the rowTone of the status text with one tone per filter.
 */
#include "features/reports/domain/status_filter.h"

#include "core/utils/row_tone.h"

namespace nivora {

QString StatusFilter::label() const {
    static constexpr std::array<const char*, 4> kLabels = {"Any status", "Settled", "Part paid",
                                                           "Unpaid or overdue"};
    return QString::fromLatin1(kLabels.at(m_value));
}

bool StatusFilter::keeps(const QString& statusText) const {
    switch (m_value) {
        case any:
            return true;
        case paid:
            return rowTone(statusText) == RowTone::settled;
        case partPaid:
            return rowTone(statusText) == RowTone::partWay;
        case unpaid:
            return rowTone(statusText) == RowTone::owing;
    }
    // Reached only by a value outside the enum, which keeps the row.
    return true;
}

}  // namespace nivora
