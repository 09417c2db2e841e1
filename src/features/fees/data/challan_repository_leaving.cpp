/*
 * Handles a student leaving and a whole class passing out, by sorting challans around a leaving
 * month and then applying the chosen plan. leavingPicture splits a student's challans into earlier
 * unpaid ones, the leaving month's challan and later ones. leaveSchool checks a LeavingPlan
 * against a freshly built picture before its transaction, so only challans in that picture can be
 * cancelled or written off. _writeOff spreads an amount over a challan's open lines as extra
 * concession and logs the adjustment. _passOutPlan decides which later challans of a class's
 * active students can be cancelled, and both passOutPreview and passOutClass use it.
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

namespace {

// Turns a day into the first of its month so it can be compared with a challan's period(). For
// example, 17 March becomes 1 March.
QDate monthOf(const QDate& day) {
    return QDate(day.year(), day.month(), 1);
}

// An empty name when there is no approval. leaveSchool and passOutClass treat that as missing
// approval whenever money moves or challans are cancelled.
QString approverName(const std::optional<VerifiedApproval>& approval) {
    return approval ? approval->name().trimmed() : QString();
}

std::optional<qint64> approverIdOf(const std::optional<VerifiedApproval>& approval) {
    return approval ? std::optional<qint64>(approval->approverId()) : std::nullopt;
}

}  // namespace

// Every challan after the leaving month goes into later. Only the first challan of the leaving
// month that forStudent yields is kept. Earlier challans are listed only while they still owe
// something.
LeavingPicture ChallanRepository::leavingPicture(qint64 studentId, const QDate& leftOn) const {
    const QDate leavingMonth = monthOf(leftOn);
    LeavingPicture picture;
    for (const Challan& challan : forStudent(studentId)) {
        if (challan.period() > leavingMonth) {
            picture.later.append(_leavingChallan(challan));
        } else if (challan.period() == leavingMonth) {
            if (!picture.leavingMonth) {
                picture.leavingMonth = _leavingChallan(challan);
            }
        } else if (challan.balance() > Money()) {
            picture.earlier.append(challan);
        }
    }
    // The student's held advance is reported beside the challans, for a refund to be planned
    // against it.
    picture.advance = advanceBalanceFor(studentId);
    return picture;
}

void ChallanRepository::leaveSchool(const LeavingPlan& plan,
                                    const std::optional<VerifiedApproval>& approval) {
    // The plan must carry a status that takes the student off the roll.
    if (plan.status.isOnRoll()) {
        refuse(QStringLiteral("Choose how they left."));
    }
    if (!plan.leftOn.isValid()) {
        refuse(QStringLiteral("Choose the last day they were on the roll."));
    }
    const QString why = plan.reason.trimmed();
    const QString doneBy = approverName(approval);
    // A reason and an approver name are required only when the plan moves money.
    if (plan.movesMoney() && (why.isEmpty() || doneBy.isEmpty())) {
        refuse(QStringLiteral(
            "Cancelling, writing off or refunding needs a reason and someone to approve it."));
    }
    // The picture is rebuilt here, so the checks below see the challans as they stand now rather
    // than as the caller saw them.
    const LeavingPicture picture = leavingPicture(plan.studentId, plan.leftOn);
    for (const qint64 challanId : plan.cancelIds) {
        const auto later = std::find_if(
            picture.later.cbegin(), picture.later.cend(),
            [challanId](const LeavingChallan& leaving) { return leaving.challan.id == challanId; });
        // Ids not found among the later challans are refused, which also rules out earlier and
        // leaving-month challans.
        if (later == picture.later.cend()) {
            refuse(QStringLiteral("Only challans for months after they leave can be cancelled."));
        }
        // Cash paid on the challan blocks its cancellation.
        if (later->cash != Money()) {
            refuse(_paidOverCounter(*later));
        }
        if (const std::optional<QString> discounted = _discountedOverCounter(later->challan)) {
            refuse(*discounted);
        }
    }
    // The write-off must fit the leaving month's balance. With 800 owed, a write-off of 1000 is
    // refused with "800", and a negative balance is shown as zero.
    if (plan.writeOffNow >= Money(1)) {
        const Money owed = picture.leavingMonth ? picture.leavingMonth->challan.balance() : Money();
        if (!picture.leavingMonth || owed < plan.writeOffNow) {
            refuse(QStringLiteral("That is more than the ") + std::max(owed, Money()).format() +
                   QStringLiteral(" still owed for the month they leave."));
        }
    }
    // The snapshot and approver id are read once, outside the transaction, and reused for every
    // logged adjustment.
    const StudentSnapshot snapshot = _studentSnapshot(plan.studentId);
    const std::optional<qint64> approverId = approverIdOf(approval);

    writeInTransaction<FeeWriteException>(
        m_database, QStringLiteral("Could not record the leaving: "), [&] {
            // Going through picture.later rather than cancelIds means only challans already
            // checked above are cancelled.
            for (const LeavingChallan& later : picture.later) {
                if (plan.cancelIds.contains(later.challan.id)) {
                    _cancel(later.challan.id, snapshot, why, doneBy, approverId);
                }
            }
            if (plan.writeOffNow > Money()) {
                _writeOff(picture.leavingMonth->challan.id, plan.writeOffNow, snapshot, why, doneBy,
                          approverId);
            }
            // Each earlier challan is written off in full, at its current balance.
            if (plan.writeOffEarlier) {
                for (const Challan& earlier : picture.earlier) {
                    _writeOff(earlier.id, earlier.balance(), snapshot, why, doneBy, approverId);
                }
            }
            if (plan.refund > Money()) {
                _refund(plan.studentId, plan.refund, plan.refundMethod, why, doneBy, approverId);
            }
            const QString note = plan.note.trimmed();
            // The student's status, last day and note are written last, in the same transaction,
            // so a failure in any write-off or refund leaves the student on the roll.
            m_database
                .cached(QStringLiteral("UPDATE students SET status = ?, left_on = ?,"
                                       " leaving_note = ? WHERE id = ?;"))
                .bindAll(plan.status.dbValue(), Fmt::iso(plan.leftOn),
                         note.isEmpty() ? std::nullopt : std::optional<QString>(note),
                         plan.studentId)
                .run();
        });
}

// Adds the amount to the concession of open lines, oldest id first, then lowers the challan's net
// by it without touching gross. With open lines of 500 and 300, writing off 600 puts 500 on the
// first line and 100 on the second.
void ChallanRepository::_writeOff(qint64 challanId, Money amount, const StudentSnapshot& snapshot,
                                  const QString& reason, const QString& doneBy,
                                  std::optional<qint64> approverId) {
    if (amount <= Money()) {
        return;
    }
    struct OpenLine {
        qint64 id;
        QString description;
        Money balance;
    };
    QList<OpenLine> lines;
    Money open;
    Statement& read = m_database.cached(
        QStringLiteral("SELECT id, description, balance FROM challan_item_balances"
                       " WHERE challan_id = ? AND balance > 0 ORDER BY id;"));
    read.bindAll(challanId);
    while (read.step()) {
        lines.append({read.integer(0), read.text(1), Money(read.integer(2))});
        open += lines.constLast().balance;
    }
    if (open < amount) {
        refuse(QStringLiteral("That is more than the ") + open.format() +
               QStringLiteral(" still owed on the challan."));
    }
    QStringList detail;
    Money left = amount;
    for (const OpenLine& line : lines) {
        // The loop stops once the amount is used up, so later lines keep their balance.
        if (left < Money(1)) {
            break;
        }
        const Money part = std::min(line.balance, left);
        m_database
            .cached(QStringLiteral(
                "UPDATE challan_items SET concession = concession + ? WHERE id = ?;"))
            .bindAll(part.paisa(), line.id)
            .run();
        detail << line.description + QStringLiteral("  \u00b7  ") + part.format();
        left -= part;
    }
    m_database
        .cached(QStringLiteral("UPDATE challans SET concession_total = concession_total + ?,"
                               " net_payable = net_payable - ?, updated_at = ? WHERE id = ?;"))
        .bindAll(amount.paisa(), amount.paisa(), Fmt::stamp(m_clock), challanId)
        .run();
    // The challan is read after the update, so the logged adjustment shows the new totals.
    const std::optional<Challan> challan = byId(challanId);
    _logAdjustment(QStringLiteral("written_off"), *challan, amount, detail, snapshot, reason,
                   doneBy, approverId);
}

// Collects every active student of the class, and every challan of theirs for a month after the
// pass-out month. Challans with no cash and no counter discount are listed for cancelling, and the
// others are only counted as kept.
ChallanRepository::PassOutPlan ChallanRepository::_passOutPlan(qint64 classId,
                                                               const QDate& date) const {
    const QDate passOutMonth = monthOf(date);
    PassOutPlan plan;
    Statement& students = m_database.cached(
        QStringLiteral("SELECT id FROM students WHERE class_id = ? AND status = 'active';"));
    students.bindAll(classId);
    while (students.step()) {
        plan.students.append(students.integer(0));
    }
    for (const qint64 studentId : plan.students) {
        for (const Challan& challan : forStudent(studentId)) {
            if (challan.period() <= passOutMonth) {
                continue;
            }
            // A counter discount is kept like money paid: cancelling would take it from its
            // receipt.
            const LeavingChallan sums = _leavingChallan(challan);
            if (sums.cash != Money() || sums.discounted != Money()) {
                ++plan.kept;
            } else {
                plan.toCancel.append(challan);
            }
        }
    }
    return plan;
}

// Runs the same plan without writing anything, so its counts match what passOutClass would do on
// unchanged data.
PassOutResult ChallanRepository::passOutPreview(qint64 classId, const QDate& date) const {
    const PassOutPlan plan = _passOutPlan(classId, date);
    return PassOutResult{.passed = static_cast<int>(plan.students.size()),
                         .cancelled = static_cast<int>(plan.toCancel.size()),
                         .kept = plan.kept};
}

// Cancels the planned challans and marks every active student of the class passed out on the given
// day, including students whose later challans are kept.
PassOutResult ChallanRepository::passOutClass(qint64 classId, const QDate& date,
                                              const QString& reason,
                                              const std::optional<VerifiedApproval>& approval) {
    if (!date.isValid()) {
        refuse(QStringLiteral("Choose the last day they were on the roll."));
    }
    const PassOutPlan plan = _passOutPlan(classId, date);
    const QString why = reason.trimmed();
    const QString doneBy = approverName(approval);
    // A reason and an approver are needed only when there is something to cancel.
    if (!plan.toCancel.isEmpty() && (why.isEmpty() || doneBy.isEmpty())) {
        refuse(QStringLiteral("Cancelling challans needs a reason and someone to approve it."));
    }
    // One snapshot per student who has a challan to cancel, read before the transaction starts.
    QHash<qint64, StudentSnapshot> snapshots;
    for (const Challan& challan : plan.toCancel) {
        if (!snapshots.contains(challan.studentId)) {
            snapshots.insert(challan.studentId, _studentSnapshot(challan.studentId));
        }
    }
    writeInTransaction<FeeWriteException>(
        m_database, QStringLiteral("Could not pass out this class: "), [&] {
            for (const Challan& challan : plan.toCancel) {
                _cancel(challan.id, snapshots.value(challan.studentId), why, doneBy,
                        approverIdOf(approval));
            }
            for (const qint64 studentId : plan.students) {
                m_database
                    .cached(QStringLiteral("UPDATE students SET status = 'passed_out',"
                                           " left_on = ? WHERE id = ?;"))
                    .bindAll(Fmt::iso(date), studentId)
                    .run();
            }
        });
    return PassOutResult{.passed = static_cast<int>(plan.students.size()),
                         .cancelled = static_cast<int>(plan.toCancel.size()),
                         .kept = plan.kept};
}

}  // namespace nivora
