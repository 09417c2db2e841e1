/*
 * Stores instalment plans that spread what a challan still owes over dated instalments, and loads
 * them back. Reads run one query for plan rows and one for item rows, and `_plans` attaches each
 * item to its plan by plan id. `create` validates the spread before touching the database. Inside
 * one transaction it then rechecks the challan's owner and balance, deletes the challan's old
 * plan, and inserts the new plan with its instalments. `remove` deletes one plan and reports when
 * there was none to delete.
 */
#include "features/fees/data/installment_plan_repository.h"

#include "core/database/database.h"
#include "core/database/database_exception.h"
#include "core/database/statement.h"
#include "core/database/write_in_transaction.h"
#include "core/fmt.h"
#include "core/utils/clock.h"
#include "features/fees/domain/fee_write_exception.h"

#include <QHash>

namespace nivora {

namespace {

// Refuses a spread that could never be valid, before any database work: fewer than two
// instalments, nothing owed, or less than one rupee (100 paisa) per instalment.
void checkSpread(Money total, int count) {
    if (count < 2) {
        throw FeeWriteException(
            QStringLiteral("A plan needs at least two instalments. For a single payment, just "
                           "record it when it arrives."));
    }
    if (total.paisa() < 1) {
        throw FeeWriteException(QStringLiteral("There is nothing left to spread."));
    }
    // The widened 100 keeps `count * 100` from overflowing int. Integer division truncates: 50000
    // paisa over 600 instalments gives 50000 / 60000 = 0 and is refused, while over 500 it gives 1
    // and passes.
    if (total.paisa() / (count * qint64(100)) <= 0) {
        throw FeeWriteException(
            QStringLiteral("That is too many instalments for this amount. Each one would be "
                           "under a rupee."));
    }
}

}  // namespace

// Builds plans in `planRows` order and records each plan's list position by id. It then appends
// each item row to its plan, so instalments keep the order `itemRows` arrives in. An item whose
// plan id is not among the plan rows is skipped.
QList<InstallmentPlan> InstallmentPlanRepository::_plans(Statement& planRows, Statement& itemRows) {
    QList<InstallmentPlan> plans;
    QHash<qint64, qsizetype> indexOf;
    while (planRows.step()) {
        indexOf.insert(planRows.integer(QStringLiteral("id")), plans.size());
        plans.append(InstallmentPlan{
            .id = planRows.integer(QStringLiteral("id")),
            .challanId = planRows.integer(QStringLiteral("challan_id")),
            .createdOn = *Fmt::parseIso(planRows.text(QStringLiteral("created_on"))),
            .note = planRows.optionalText(QStringLiteral("note")),
            .installments = {},
        });
    }
    while (itemRows.step()) {
        const auto found = indexOf.constFind(itemRows.integer(QStringLiteral("plan_id")));
        if (found == indexOf.constEnd()) {
            continue;
        }
        plans[*found].installments.append(Installment{
            .id = itemRows.integer(QStringLiteral("id")),
            .seq = static_cast<int>(itemRows.integer(QStringLiteral("seq"))),
            .dueDate = *Fmt::parseIso(itemRows.text(QStringLiteral("due_date"))),
            .amount = Money(itemRows.integer(QStringLiteral("amount"))),
        });
    }
    return plans;
}

// Both queries filter on the same student, so every item row finds its plan; ordering items by
// plan and seq keeps each plan's instalments in sequence.
QList<InstallmentPlan> InstallmentPlanRepository::forStudent(qint64 studentId) const {
    Statement plans = m_database.prepare(
        QStringLiteral("SELECT * FROM installment_plans WHERE student_id = ? ORDER BY id;"));
    plans.bindAll(studentId);
    Statement items =
        m_database.prepare(QStringLiteral("SELECT i.* FROM installment_plan_items i"
                                          " JOIN installment_plans p ON p.id = i.plan_id"
                                          " WHERE p.student_id = ? ORDER BY i.plan_id, i.seq;"));
    items.bindAll(studentId);
    return _plans(plans, items);
}

// Only the first plan found is returned; `create` keeps at most one per challan by deleting before
// it inserts.
std::optional<InstallmentPlan> InstallmentPlanRepository::forChallan(qint64 challanId) const {
    Statement plans =
        m_database.prepare(QStringLiteral("SELECT * FROM installment_plans WHERE challan_id = ?;"));
    plans.bindAll(challanId);
    Statement items =
        m_database.prepare(QStringLiteral("SELECT i.* FROM installment_plan_items i"
                                          " JOIN installment_plans p ON p.id = i.plan_id"
                                          " WHERE p.challan_id = ? ORDER BY i.seq;"));
    items.bindAll(challanId);
    const QList<InstallmentPlan> found = _plans(plans, items);
    return found.isEmpty() ? std::nullopt : std::optional<InstallmentPlan>(found.constFirst());
}

qint64 InstallmentPlanRepository::create(Money total, qint64 challanId, int count,
                                         const QDate& firstDue, const std::optional<QString>& note,
                                         qint64 studentId) {
    // A bad count or total fails here without opening a transaction. The schedule is built from
    // the caller's total and is written only if that total still equals the stored balance.
    checkSpread(total, count);
    const QList<Installment> schedule = InstallmentPlan::schedule(total, count, firstDue);
    return writeInTransaction<FeeWriteException>(
        m_database, QStringLiteral("Could not save this plan: "), [&] {
            // Read inside the transaction, so the balance checked is the one the plan spreads.
            Statement challan = m_database.prepare(
                QStringLiteral("SELECT student_id, balance FROM challan_balances WHERE id = ?;"));
            challan.bindAll(challanId);
            if (!challan.step()) {
                throw FeeWriteException(QStringLiteral("That challan no longer exists."));
            }
            if (challan.integer(QStringLiteral("student_id")) != studentId) {
                throw FeeWriteException(QStringLiteral("That challan belongs to another student."));
            }
            const Money balance(challan.integer(QStringLiteral("balance")));
            if (balance.paisa() < 1) {
                throw FeeWriteException(QStringLiteral("There is nothing left to spread."));
            }
            // For example, if a payment lowers the balance from 30000 to 20000 paisa after the
            // form was opened, the 30000 total is refused rather than spread.
            if (balance != total) {
                throw FeeWriteException(QStringLiteral("A plan spreads the ") + balance.format() +
                                        QStringLiteral(" still owed on this challan. Open the "
                                                       "plan again to see the new amount."));
            }
            // As in `remove`, deleting the plan row takes its instalments with it, so a replaced
            // plan leaves no stray items.
            m_database.execute(
                QStringLiteral("DELETE FROM installment_plans WHERE challan_id = ?;"), challanId);
            m_database.execute(
                QStringLiteral("INSERT INTO installment_plans (student_id,"
                               " challan_id, created_on, note) VALUES (?, ?, ?, ?);"),
                studentId, challanId, Fmt::iso(m_clock.today()), note);
            // Read straight after the plan insert, before any item insert, so every item row gets
            // the new plan's id.
            const qint64 planId = m_database.lastInsertRowId();
            Statement insertItem = m_database.prepare(
                QStringLiteral("INSERT INTO installment_plan_items (plan_id, seq, due_date, amount)"
                               " VALUES (?, ?, ?, ?);"));
            // One prepared statement serves every instalment; `reset` after each `run` lets the
            // next `bindAll` reuse it.
            for (const Installment& installment : schedule) {
                insertItem.bindAll(planId, installment.seq, Fmt::iso(installment.dueDate),
                                   installment.amount.paisa());
                insertItem.run();
                insertItem.reset();
            }
            return planId;
        });
}

void InstallmentPlanRepository::remove(qint64 planId) {
    // One statement: the instalments go with the plan.
    const int removed = writeInTransaction<FeeWriteException>(
        m_database, QStringLiteral("Could not cancel this plan: "), [&] {
            return m_database.execute(QStringLiteral("DELETE FROM installment_plans WHERE id = ?;"),
                                      planId);
        });
    // `execute` returns the number of rows deleted; zero means no plan had that id, and this is
    // reported after the transaction has finished.
    if (removed == 0) {
        throw FeeWriteException(
            QStringLiteral("That plan no longer exists. It may have been cancelled already."));
    }
}

}  // namespace nivora
