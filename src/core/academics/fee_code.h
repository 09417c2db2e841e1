#pragma once

#include <QString>

namespace nivora {

// The short code under which a fee head is shown in a challan's fee history: the short code,
// trimmed and upper-cased, when it is not blank; otherwise one made from the name ("Tuition
// Fee" gives "TF", "Sports" gives "SP", "IT" stays "IT"), and "-" for a name without letters
// or digits.
QString feeCodeFor(const QString& name, const QString& shortCode = QString());

}  // namespace nivora
