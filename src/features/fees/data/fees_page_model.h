#pragma once

#include "core/academics/class_choices.h"
#include "core/money.h"
#include "features/fees/domain/challan.h"
#include "features/fees/domain/challan_filters.h"
#include "features/fees/domain/challan_row.h"
#include "features/fees/domain/challan_view.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace nivora {

class CoreProviders;
class FeeProviders;

// What the fee challans page shows, without widgets: the challans of the current filters
// (kept through a failed reload), the three totals over them, the choices of the class and
// year filters, the month groups, and the texts of the cells. The filters and the view live
// in the fee providers and outlive the page; the page changes them through filters() and
// view().
class FeesPageModel {
public:
    // Sums over a list of challans.
    struct Totals {
        Money billed{};
        Money collected{};
        Money outstanding{};

        bool operator==(const Totals&) const = default;
    };

    // The challans of one billed month, in list order.
    struct MonthGroup {
        int year = 0;
        int month = 1;
        QList<ChallanRow> rows{};

        // "January 2025".
        QString label() const;
        // "3 challans" and the sums of the month.
        Totals totals() const;
    };

    using ClassChoice = nivora::ClassChoice;

    FeesPageModel(CoreProviders& core, FeeProviders& fees);

    // Reads the list of the current filters again and takes today's date. A list that cannot
    // be read keeps the rows it had (none before the first load) and gives loadError().
    void load();
    const QList<ChallanRow>& rows() const { return m_rows; }
    // The failure's sentence, for the bar "Could not load challans"; nothing after a load that
    // worked.
    const std::optional<QString>& loadError() const { return m_loadError; }
    // The day the status column is worked out for, taken at each load.
    const QDate& today() const { return m_today; }

    const ChallanFilters& filters() const;
    ChallanView view() const;
    // Every class of every session in the school's order, naming the session where two read
    // alike; none while the list cannot be read.
    QList<ClassChoice> classChoices() const;
    // The billed years and the chosen year, once each, newest first; the chosen year alone
    // while the billed years cannot be read.
    QList<int> yearChoices() const;

    static Totals totalsOf(const QList<ChallanRow>& rows);
    // The rows filed by billed month in the order each month is first met.
    static QList<MonthGroup> monthGroups(const QList<ChallanRow>& rows);

    // "1 challan", "0 challans".
    static QString countText(qsizetype count);
    // "1 challan generated", "3 challans generated".
    static QString generatedText(int count);
    // The first line of a Challan cell's tooltip says when it was generated, a second when it
    // last changed.
    static QString challanToolTip(const Challan& challan);
    // "One - A · GR 101".
    static QString studentLine(const ChallanRow& row);
    // "Jan 25": the short month and the year's last two digits as a plain number.
    static QString monthText(const Challan& challan);
    // "12d overdue" for an overdue challan, otherwise the status's label.
    static QString statusText(const Challan& challan, const QDate& today);
    // At least one paisa still owed: the row offers "Take payment".
    static bool owes(const Challan& challan) { return challan.balance().paisa() > 0; }

private:
    CoreProviders& m_core;
    FeeProviders& m_fees;
    QList<ChallanRow> m_rows;
    std::optional<QString> m_loadError;
    QDate m_today;
};

}  // namespace nivora
