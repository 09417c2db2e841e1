/*
 * Records refunds paid out of a student's unspent advance. refundAdvance turns away a blank reason
 * or a blank approver name, then runs _refund inside writeInTransaction, which reports failures as
 * FeeWriteException with a fixed prefix. _refund checks the amount against what the student still
 * holds and spreads it over the credits, oldest first, writing one advance_refunds row for each
 * credit it draws on.
 */
#include "features/fees/data/challan_repository.h"

#include "core/database/database.h"
#include "core/database/statement.h"
#include "core/fmt.h"
#include "core/security/verified_approval.h"
#include "core/utils/clock.h"
#include "features/fees/data/fee_store.h"
#include "core/database/write_in_transaction.h"
#include "features/fees/domain/fee_write_exception.h"

#include <algorithm>

namespace nivora {

void ChallanRepository::refundAdvance(qint64 studentId, Money amount, PaymentMethod method,
                                      const QString& reason, const VerifiedApproval& approval) {
    const QString why = reason.trimmed();
    const QString doneBy = approval.name().trimmed();
    // Both values are trimmed first, so whitespace alone counts as blank. The refusal happens
    // before any transaction opens.
    if (why.isEmpty() || doneBy.isEmpty()) {
        refuse(QStringLiteral("Say why the advance is being refunded, and who approved it."));
    }
    writeInTransaction<FeeWriteException>(
        m_database, QStringLiteral("Could not record the refund: "),
        [&] { _refund(studentId, amount, method, why, doneBy, approval.approverId()); });
}

void ChallanRepository::_refund(qint64 studentId, Money amount, PaymentMethod method,
                                const QString& reason, const QString& doneBy,
                                std::optional<qint64> approverId) {
    // Zero and negative amounts are refused, as is anything below Money(1).
    if (amount < Money(1)) {
        refuse(QStringLiteral("A refund must be more than nothing."));
    }
    QList<std::pair<qint64, Money>> credits;
    Money held;
    // Only credits with something remaining are read, ordered by received_on and then id, so the
    // oldest advance is refunded first. held is their total.
    Statement& rows = m_database.cached(
        QStringLiteral("SELECT id, remaining FROM advance_balances WHERE student_id = ?"
                       " AND remaining > 0 ORDER BY received_on, id;"));
    rows.bindAll(studentId);
    while (rows.step()) {
        credits.append({rows.integer(0), Money(rows.integer(1))});
        held += credits.constLast().second;
    }
    if (amount > held) {
        refuse(QStringLiteral("That is more than the ") + held.format() +
               QStringLiteral(" advance held."));
    }
    const QString today = Fmt::iso(m_clock.today());
    const QString stamp = Fmt::stamp(m_clock);
    Money left = amount;
    // For example, credits with 300 and 500 remaining and a refund of 600 give 300 from the first
    // credit and 300 from the second. The loop stops once nothing is left. Every row shares
    // today's date and one stamp.
    for (const auto& [creditId, remaining] : credits) {
        if (left < Money(1)) {
            break;
        }
        const Money part = std::min(remaining, left);
        Statement& insertRefund = m_database.cached(QStringLiteral(
            "INSERT INTO advance_refunds (credit_id, student_id, amount, refunded_on, method,"
            " reason, refunded_by, approver_id, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?);"));
        insertRefund.bindAll(creditId, studentId, part.paisa(), today, method.dbValue(), reason,
                             doneBy, approverId, stamp);
        insertRefund.run();
        left -= part;
    }
}

}  // namespace nivora
