#pragma once

#include "core/academics/months.h"

#include <QString>

namespace nivora {

// The months of a seasonal charge in a few words: "no months set, charges nobody", "charged in
// Jun, Jul, Aug" (up to four months, named), "charged in 7 months", "charged every month".
QString monthsSummary(const MonthSet& months);

}  // namespace nivora
