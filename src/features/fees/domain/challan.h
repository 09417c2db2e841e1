#pragma once

#include "core/money.h"
#include "features/fees/domain/challan_status.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace nivora {

// One issued challan, as the view challan_balances gives it: the challans row and the sum
// of its payments. Every write keeps netPayable = grossTotal - concessionTotal; the arrears
// are printed for information and never enter it, so a debt is owed once, where it arose.
struct Challan {
    qint64 id = 0;
    // Unique across the database.
    QString challanNo{};
    qint64 studentId = 0;
    qint64 sessionId = 0;
    int periodYear = 0;
    // 1 to 12.
    int periodMonth = 1;
    // The first day of the billed month for every challan of a billing run.
    QDate issueDate{};
    QDate dueDate{};
    // Every line, the late fee included.
    Money grossTotal{};
    Money concessionTotal{};
    Money arrears{};
    // The part of grossTotal that is late fee.
    Money fine{};
    Money netPayable{};
    Money paid{};
    std::optional<QDateTime> createdAt{};
    std::optional<QDateTime> updatedAt{};

    // Negative when more was paid than asked.
    Money balance() const { return netPayable - paid; }
    // The first day of the billed month.
    QDate period() const { return QDate(periodYear, periodMonth, 1); }
    ChallanStatus statusOn(const QDate& today) const {
        return challanStatus(dueDate, netPayable, paid, today);
    }
    int daysOverdue(const QDate& today) const { return overdueDays(dueDate, today); }

    bool operator==(const Challan&) const = default;
};

}  // namespace nivora
