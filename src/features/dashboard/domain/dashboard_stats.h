#pragma once

#include "core/money.h"
#include "features/dashboard/domain/aging_slice.h"
#include "features/dashboard/domain/class_revenue.h"
#include "features/dashboard/domain/defaulter_row.h"
#include "features/dashboard/domain/month_point.h"

#include <QList>

#include <optional>

namespace nivora {

// The school's money at a glance, as of one load: this month against last month, what is
// outstanding, who owes most, billing by class, the age of the arrears and a year of
// collection. The figures that compare two values are worked out from the stored ones. A
// default-built value is the all-zero picture shown before the first load.
struct DashboardStats {
    Money billed;
    Money collected;
    Money billedLastMonth;
    Money collectedLastMonth;
    // Every positive challan balance now.
    Money outstanding;
    // Billed less paid at the end of the previous month.
    Money outstandingLastMonth;
    Money expenses;
    Money expensesLastMonth;
    // Students with a positive balance on a challan due before today.
    int defaulters = 0;
    // The same count with the due-date cut-off at the last day of the previous month.
    int defaultersLastMonth = 0;
    int activeStudents = 0;
    int admissions = 0;
    int admissionsLastMonth = 0;
    // Distinct students with a challan for the current month.
    int studentsBilled = 0;
    // The twelve months ending with the current one, oldest first.
    QList<MonthPoint> trend;
    // Largest billed first.
    QList<ClassRevenue> byClass;
    // In band order, empty bands left out.
    QList<AgingSlice> aging;
    // At most ten, owing most first.
    QList<DefaulterRow> topDefaulters;

    // Fractions (0.85 = 85%); nothing where the value divided by is 0.
    std::optional<double> collectionRate() const;
    std::optional<double> collectionRateLastMonth() const;
    std::optional<double> billedDelta() const;
    std::optional<double> collectedDelta() const;
    std::optional<double> outstandingDelta() const;
    std::optional<double> expensesDelta() const;
    std::optional<double> defaulterDelta() const;
    std::optional<double> admissionsDelta() const;

    // Collected less expenses; may be negative.
    Money netThisMonth() const;
    // Billed over the students billed, truncated to whole paisa; zero when nobody was billed.
    Money averageFeePerStudent() const;
    // Nothing billed this month, nothing outstanding and an empty trend.
    bool isEmpty() const;

    bool operator==(const DashboardStats&) const = default;
};

}  // namespace nivora
