#pragma once

#include <QString>

namespace nivora {

// The colour a report row takes from its status, aging or result text; a report's status
// filter keeps rows by the same tone, so what is shown green is what "Settled" keeps.
enum class RowTone { plain, settled, owing, partWay };

// The tone of a status text, trimmed and in any case: the aging bands past 60 days, a deficit,
// anything overdue, "Not paid" and "Unpaid" owe; "31-60 days" and "Part ..." are part way;
// "Paid" and a surplus are settled; everything else, the empty text included, is plain.
RowTone rowTone(const QString& text);

}  // namespace nivora
