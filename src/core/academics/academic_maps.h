#pragma once

#include "core/academics/months.h"
#include "core/academics/term_period.h"
#include "core/money.h"

#include <QMap>
#include <QSet>

namespace nivora {

// What each class pays for each fee head: class id -> fee head id -> amount.
using FeeGrid = QMap<qint64, QMap<qint64, Money>>;
// The seasonal heads charged to each class in one month: class id -> fee head ids.
using SeasonalMap = QMap<qint64, QSet<qint64>>;
// Each class's own months for one fee head: class id -> months.
using MonthMap = QMap<qint64, MonthSet>;
// Each class's own dates for one term: class id -> period.
using PeriodMap = QMap<qint64, TermPeriod>;

}  // namespace nivora
