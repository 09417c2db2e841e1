/*
 * Backs the challans page without widgets. load() takes today's date from the core clock and reads
 * the challan list of the current filters, keeping the previous rows and recording a sentence when
 * the read throws. Filters, view, class choices and year choices are read from the providers on
 * each call, not cached here. The static helpers sum, group and format any list of rows without
 * touching the model's state, so a view can apply them to the whole list or to one month group.
 */
#include "features/fees/data/fees_page_model.h"

#include "core/core_providers.h"
#include "core/fmt.h"
#include "core/utils/app_exception.h"
#include "features/fees/data/fee_providers.h"

#include <QHash>

#include <algorithm>
#include <exception>
#include <functional>

namespace nivora {

QString FeesPageModel::MonthGroup::label() const {
    return Fmt::monthYear(QDate(year, month, 1));
}

FeesPageModel::Totals FeesPageModel::MonthGroup::totals() const {
    return totalsOf(rows);
}

FeesPageModel::FeesPageModel(CoreProviders& core, FeeProviders& fees)
    : m_core(core), m_fees(fees), m_today(core.clock().today()) {}

void FeesPageModel::load() {
    // Taken before the read, so even a failed reload moves the status column to the current day
    // while the old rows stay.
    m_today = m_core.clock().today();
    try {
        // m_rows is assigned only if read() returns; a throw leaves the earlier rows in place.
        m_rows = m_fees.challanListProvider.read();
        m_loadError.reset();
    } catch (const std::exception& error) {
        m_loadError = AppException::sentenceOf(error);
    }
}

const ChallanFilters& FeesPageModel::filters() const {
    return m_fees.challanFiltersProvider.read();
}

ChallanView FeesPageModel::view() const {
    return m_fees.challanViewProvider.read();
}

QList<FeesPageModel::ClassChoice> FeesPageModel::classChoices() const {
    try {
        return ClassChoices::of(m_core.classListProvider.read(), m_core.sessionListProvider.read());
    } catch (const std::exception&) {
        // A class list that cannot be read offers "All classes" alone.
        return {};
    }
}

QList<int> FeesPageModel::yearChoices() const {
    QList<int> years;
    try {
        years = m_fees.billedYearsProvider.read();
    } catch (const std::exception&) {
        // Treated as no billed year; the chosen year is still offered.
        years.clear();
    }
    // The chosen year may already be among the billed ones; the sort and unique below drop the
    // repeat. Billed {2024, 2025} with 2025 chosen gives {2024, 2025, 2025}, then {2025, 2025,
    // 2024}, then {2025, 2024}.
    if (const std::optional<int>& chosen = filters().periodYear(); chosen) {
        years.append(*chosen);
    }
    std::sort(years.begin(), years.end(), std::greater<int>());
    // std::unique only removes adjacent repeats, which the descending sort has made neighbours.
    years.erase(std::unique(years.begin(), years.end()), years.end());
    return years;
}

FeesPageModel::Totals FeesPageModel::totalsOf(const QList<ChallanRow>& rows) {
    Totals totals;
    for (const ChallanRow& row : rows) {
        totals.billed += row.challan.netPayable;
        totals.collected += row.challan.paid;
        totals.outstanding += row.challan.balance();
    }
    return totals;
}

QList<FeesPageModel::MonthGroup> FeesPageModel::monthGroups(const QList<ChallanRow>& rows) {
    QList<MonthGroup> groups;
    QHash<int, qsizetype> groupOfMonth;
    for (const ChallanRow& row : rows) {
        // One key per billed month while months run 1 to 12: March 2025 is 2025*12+3 = 24303, and
        // each year's keys sit in a range of their own.
        const int key = row.challan.periodYear * 12 + row.challan.periodMonth;
        // The hash maps a month to its index in groups, -1 when not met yet, so groups keep
        // first-met order without a search per row.
        qsizetype group = groupOfMonth.value(key, -1);
        if (group < 0) {
            group = groups.size();
            groupOfMonth.insert(key, group);
            groups.append({row.challan.periodYear, row.challan.periodMonth, {}});
        }
        groups[group].rows.append(row);
    }
    return groups;
}

QString FeesPageModel::countText(qsizetype count) {
    return count == 1 ? QStringLiteral("1 challan") : QStringLiteral("%1 challans").arg(count);
}

QString FeesPageModel::generatedText(int count) {
    return countText(count) + QStringLiteral(" generated");
}

QString FeesPageModel::challanToolTip(const Challan& challan) {
    QString text = challan.createdAt
                       ? QStringLiteral("Generated ") + Fmt::dateTime(*challan.createdAt)
                       : QStringLiteral("Generated before the app kept times");
    if (challan.updatedAt) {
        text += QStringLiteral("\nLast changed ") + Fmt::dateTime(*challan.updatedAt);
    }
    return text;
}

QString FeesPageModel::studentLine(const ChallanRow& row) {
    return row.className + QStringLiteral(" · GR ") + row.grNo;
}

QString FeesPageModel::monthText(const Challan& challan) {
    // The year is cut with % 100 and printed unpadded: 2025 gives "25", 2005 gives "5".
    return Fmt::monthName(challan.periodMonth).left(3) + QLatin1Char(' ') +
           QString::number(challan.periodYear % 100);
}

QString FeesPageModel::statusText(const Challan& challan, const QDate& today) {
    const ChallanStatus status = challan.statusOn(today);
    if (status == ChallanStatus::overdue) {
        return QStringLiteral("%1d overdue").arg(challan.daysOverdue(today));
    }
    return status.label();
}

}  // namespace nivora
