#pragma once

#include "features/fees/domain/concession_kind.h"

#include <QString>

#include <optional>

namespace nivora {

// A sibling discount as the office types it, in percent or in rupees: empty is 0; otherwise
// the number as the fee dialogs' typed amounts are read (ASCII digits, an optional "." part,
// "," ignored, never the system locale), so the stored value is the number x 100 rounded on
// whole digits with halves away from zero: "12.5" gives 1250, "12.345" gives 1235, "0.005"
// gives 1, "7.50" rupees give 750 paisa. Nothing for text that is no number, a number below 0
// or one past the most an amount box takes; the caller says which child or place it was.
std::optional<qint64> siblingAmount(const QString& text);

// The text a sibling discount's box starts from, which siblingAmount() reads back as the
// same value: a percentage without a needless ".0" (1000 gives "10", 1250 gives "12.5"), a
// fixed amount in rupees with its paisa when it has some (50000 paisa give "500", 750 give
// "7.50").
QString siblingAmountText(ConcessionKind kind, qint64 value);

}  // namespace nivora
