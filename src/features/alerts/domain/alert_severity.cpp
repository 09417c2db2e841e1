/*
 * Gives each severity the label shown in the Status pill and measured for the column's width.
 */
#include "features/alerts/domain/alert_severity.h"

namespace nivora {

QString AlertSeverity::label() const {
    switch (m_value) {
        case info:
            return QStringLiteral("Due soon");
        case warning:
            return QStringLiteral("Overdue");
        case critical:
            return QStringLiteral("Long overdue");
    }
    // Reached only by a value outside the enum.
    return QStringLiteral("Due soon");
}

}  // namespace nivora
