#pragma once

#include <QString>

#include <optional>

namespace nivora {

// A sibling discount as the office types it, in percent or in rupees: empty is 0; otherwise
// the number as Money::parse reads it (ASCII digits, an optional "." part, "," ignored, never
// the system locale), so the stored value is the number x 100 rounded on whole digits with
// halves away from zero: "12.5" gives 1250, "12.345" gives 1235, "0.005" gives 1. Nothing for
// text that is no number or a number below 0; the caller says which child or place it was.
std::optional<qint64> siblingAmount(const QString& text);

}  // namespace nivora
