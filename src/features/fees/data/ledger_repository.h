#pragma once

#include "features/fees/domain/advance_credit.h"
#include "features/fees/domain/challan.h"
#include "features/fees/domain/challan_item_edit.h"
#include "features/fees/domain/installment_plan.h"
#include "features/fees/domain/ledger_entry.h"
#include "features/fees/domain/ledger_student.h"
#include "features/fees/domain/student_ledger.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QStringList>

#include <memory>
#include <optional>

namespace nivora {

class ChallanRepository;
class Clock;
class Database;
class InstallmentPlanRepository;

// Builds a student's ledger from the stored challans, lines, edits, payments, plans and
// advances; it keeps nothing of its own. A ledger takes the same nine queries however long
// the student's history is: each kind of record is read whole for the student and sorted
// into its months in memory.
class LedgerRepository {
public:
    LedgerRepository(Database& database, std::shared_ptr<const ChallanRepository> challans,
                     std::shared_ptr<const InstallmentPlanRepository> plans, const Clock& clock);

    // The student's ledger as of `today` (the clock's current moment when not given), which
    // only the plans' statuses depend on; nothing when no student has that id. Database errors
    // and stored dates that do not parse pass on.
    std::optional<StudentLedger> forStudent(qint64 studentId,
                                            std::optional<QDateTime> today = std::nullopt) const;

private:
    std::optional<LedgerStudent> _student(qint64 studentId) const;
    // The payment entries of every challan of the student, by challan id, each list by date
    // paid, then id; their balances are set by the walk.
    QHash<qint64, QList<LedgerEntry>> _payments(qint64 studentId) const;
    // For every payment of the student, the descriptions of the lines it settled, in
    // allocation order.
    QHash<qint64, QStringList> _settledBy(qint64 studentId) const;
    // One entry per edit, oldest first, from the log as chargeEdits gives it (newest first).
    static QList<LedgerEntry> _adjustments(const QList<ChallanItemEdit>& newestFirst);
    static QList<LedgerEntry> _installments(const InstallmentPlan& plan, const Challan& challan,
                                            const QDateTime& today);
    QList<AdvanceCredit> _advances(qint64 studentId) const;

    Database& m_database;
    std::shared_ptr<const ChallanRepository> m_challans;
    std::shared_ptr<const InstallmentPlanRepository> m_plans;
    const Clock& m_clock;
};

}  // namespace nivora
