/*
 * Gives the label for a match reason, and any value other than cnic reads as the phone reason.
 */
#include "features/families/domain/match_reason.h"

namespace nivora {

QString MatchReason::label() const {
    return m_value == cnic ? QStringLiteral("Same father's CNIC")
                           : QStringLiteral("Same guardian phone");
}

}  // namespace nivora
