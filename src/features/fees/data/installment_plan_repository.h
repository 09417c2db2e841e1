#pragma once

#include "core/money.h"
#include "features/fees/domain/installment_plan.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace nivora {

class Clock;
class Database;
class Statement;

// The store of instalment plans, one per challan at most. Reads pass database errors on;
// writes are refused or fail as FeeWriteException with nothing left behind.
class InstallmentPlanRepository {
public:
    InstallmentPlanRepository(Database& database, const Clock& clock)
        : m_database(database), m_clock(clock) {}

    // The student's plans by id, in two queries whatever their number.
    QList<InstallmentPlan> forStudent(qint64 studentId) const;
    std::optional<InstallmentPlan> forChallan(qint64 challanId) const;

    // Spreads `total` over `count` instalments due a month apart from `firstDue`, agreed
    // today, replacing any plan of the challan in the same transaction; returns the new plan's
    // id. The total has to be what the challan still owes now, and the challan the student's:
    // a plan for more than is owed would count instalments as paid that no money reached.
    qint64 create(Money total, qint64 challanId, int count, const QDate& firstDue,
                  const std::optional<QString>& note, qint64 studentId);
    // Cancels the plan with its instalments.
    void remove(qint64 planId);

private:
    // The plans of `planRows` with their instalments from `itemRows` (ordered by plan, then
    // seq).
    static QList<InstallmentPlan> _plans(Statement& planRows, Statement& itemRows);

    Database& m_database;
    const Clock& m_clock;
};

}  // namespace nivora
