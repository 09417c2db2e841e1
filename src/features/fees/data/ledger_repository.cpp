/*
 * Assembles a student's fee ledger from the database and the challan and plan repositories.
 * `forStudent` first loads, per student, the challans, plans, challan items, charge edits and
 * payments. It then walks the challans in the order the challan repository returns them, carrying
 * one running balance across all months. Charges raise the balance, payments lower it, and
 * adjustments are only recorded. Each month ends with its instalment lines and closing balance,
 * and the student's advances are attached last. The private helpers each turn one query or list
 * into entries keyed by challan or payment id.
 */
#include "features/fees/data/ledger_repository.h"

#include "core/database/database.h"
#include "core/database/statement.h"
#include "core/fmt.h"
#include "core/utils/clock.h"
#include "features/fees/data/challan_repository.h"
#include "features/fees/data/installment_plan_repository.h"

#include <algorithm>
#include <utility>

namespace nivora {

namespace {

// Amounts are stored as whole paisa integers.
Money money(const Statement& row, const QString& column) {
    return Money(row.integer(column));
}

// Dereferences the parsed value, so the column must hold an ISO date.
QDate storedDate(const Statement& row, const QString& column) {
    return *Fmt::parseIso(row.text(column));
}

// Missing text becomes empty, so callers need only an `isEmpty` test.
QString trimmed(const std::optional<QString>& text) {
    return text.value_or(QString()).trimmed();
}

}  // namespace

LedgerRepository::LedgerRepository(Database& database,
                                   std::shared_ptr<const ChallanRepository> challans,
                                   std::shared_ptr<const InstallmentPlanRepository> plans,
                                   const Clock& clock)
    : m_database(database),
      m_challans(std::move(challans)),
      m_plans(std::move(plans)),
      m_clock(clock) {}

// `today` overrides the clock; it sets both the printed date and the date instalment statuses are
// judged on. Returns nothing when `_student` finds no row.
std::optional<StudentLedger> LedgerRepository::forStudent(qint64 studentId,
                                                          std::optional<QDateTime> today) const {
    const std::optional<LedgerStudent> student = _student(studentId);
    if (!student) {
        return std::nullopt;
    }
    const QDateTime asOf = today.value_or(m_clock.now());

    const QList<Challan> challans = m_challans->forStudent(studentId);
    // Keyed by challan id; a later plan row for the same challan would replace an earlier one
    // here.
    QHash<qint64, InstallmentPlan> plans;
    for (const InstallmentPlan& plan : m_plans->forStudent(studentId)) {
        plans.insert(plan.challanId, plan);
    }
    const QHash<qint64, QList<ChallanItem>> items = m_challans->itemsForStudent(studentId);
    const QHash<qint64, QList<ChallanItemEdit>> edits =
        m_challans->chargeEditsForStudent(studentId);
    const QHash<qint64, QList<LedgerEntry>> payments = _payments(studentId);

    StudentLedger ledger{.student = *student, .months = {}, .advances = {}, .today = asOf};
    Money running;
    for (const Challan& challan : challans) {
        const QDateTime issued = challan.issueDate.startOfDay();
        QList<LedgerEntry> entries;
        // An overpayment carried over (a balance of zero or below) is not brought forward.
        if (running.paisa() > 0) {
            entries.append(LedgerEntry{
                .date = issued,
                .kind = LedgerEntryKind::broughtForward,
                .title = QStringLiteral("Arrears brought forward"),
                .details = {QStringLiteral("Left unpaid from earlier months")},
                .balance = running,
            });
        }
        // The lines at their current amounts: an edit already shows in them, so edits move no
        // money of their own. The arrears printed on the challan are not added either: the
        // earlier months' lines and payments are already in the balance.
        for (const ChallanItem& item : items.value(challan.id)) {
            // The net charge: an item of 5000 with a 1000 concession adds 4000 to the balance and
            // notes both figures.
            const Money charged = item.amount - item.concession;
            running += charged;
            QStringList details;
            if (item.concession.paisa() > 0) {
                details << QStringLiteral("billed ") + item.amount.format() +
                               QStringLiteral(", concession ") + item.concession.format();
            }
            entries.append(LedgerEntry{
                .date = issued,
                .kind = LedgerEntryKind::charge,
                .title = item.description,
                .details = details,
                .debit = charged,
                .balance = running,
            });
        }
        // Edits and payments in time order; a stable sort keeps equal moments as they came,
        // edits before payments.
        QList<LedgerEntry> movements = _adjustments(edits.value(challan.id));
        movements += payments.value(challan.id);
        std::stable_sort(movements.begin(), movements.end(),
                         [](const LedgerEntry& left, const LedgerEntry& right) {
                             return left.date < right.date;
                         });
        for (LedgerEntry& movement : movements) {
            // Only payments carry a credit, so only they move the balance and show one;
            // adjustments pass through with no balance.
            if (!movement.credit.isZero()) {
                running -= movement.credit;
                movement.balance = running;
            }
            entries.append(std::move(movement));
        }
        // Instalment lines go after the movements, not sorted in among them by date, and they
        // never change `running`.
        std::optional<InstallmentPlan> plan;
        if (plans.contains(challan.id)) {
            plan = plans.value(challan.id);
            entries += _installments(*plan, challan, asOf);
        }
        // The closing balance is `running` after this month's charges and payments, and it carries
        // into the next challan.
        ledger.months.append(LedgerMonth{
            .challan = challan,
            .entries = entries,
            .closingBalance = running,
            .plan = plan,
        });
    }
    ledger.advances = _advances(studentId);
    return ledger;
}

// The inner join on classes means a student whose class row is missing is also reported as not
// found. The class name is built as name, " - ", section.
std::optional<LedgerStudent> LedgerRepository::_student(qint64 studentId) const {
    Statement row = m_database.prepare(
        QStringLiteral("SELECT s.id, s.full_name, s.father_name, s.gr_no, s.roll_no,"
                       " k.name || ' - ' || k.section AS class_name"
                       " FROM students s JOIN classes k ON k.id = s.class_id WHERE s.id = ?;"));
    row.bindAll(studentId);
    if (!row.step()) {
        return std::nullopt;
    }
    return LedgerStudent{
        .id = row.integer(QStringLiteral("id")),
        .fullName = row.text(QStringLiteral("full_name")),
        .fatherName = row.text(QStringLiteral("father_name")),
        .grNo = row.text(QStringLiteral("gr_no")),
        .className = row.text(QStringLiteral("class_name")),
        .rollNo = row.optionalText(QStringLiteral("roll_no")),
    };
}

// Groups payment entries by challan id, each list in paid_on then id order. Balances are filled in
// later by `forStudent`.
QHash<qint64, QList<LedgerEntry>> LedgerRepository::_payments(qint64 studentId) const {
    const QHash<qint64, QStringList> settledBy = _settledBy(studentId);
    // The credit's day is there only while the payment was drawn from an advance that still
    // exists.
    Statement rows = m_database.prepare(QStringLiteral(
        "SELECT p.*, c.period_year, c.period_month, a.received_on AS credit_received_on"
        " FROM payments p JOIN challans c ON c.id = p.challan_id"
        " LEFT JOIN advance_credits a ON a.id = p.credit_id"
        " WHERE c.student_id = ? ORDER BY p.paid_on, p.id;"));
    rows.bindAll(studentId);
    QHash<qint64, QList<LedgerEntry>> payments;
    while (rows.step()) {
        const qint64 id = rows.integer(QStringLiteral("id"));
        const QDate paidOn = storedDate(rows, QStringLiteral("paid_on"));
        const std::optional<QDate> creditReceivedOn =
            Fmt::parseIso(rows.optionalText(QStringLiteral("credit_received_on")));
        const std::optional<QDateTime> enteredAt =
            Fmt::parseStamp(rows.optionalText(QStringLiteral("created_at")));
        const std::optional<QString> receiptNo = rows.optionalText(QStringLiteral("receipt_no"));

        // The details always start with the method label, then the settled items, the reference
        // and who received the money, when present.
        QStringList details{PaymentMethod::fromDb(rows.text(QStringLiteral("method"))).label()};
        const QStringList settled = settledBy.value(id);
        if (!settled.isEmpty()) {
            details << QStringLiteral("against ") + settled.join(QStringLiteral(", "));
        }
        const QString reference = trimmed(rows.optionalText(QStringLiteral("reference")));
        if (!reference.isEmpty()) {
            details << QStringLiteral("ref ") + reference;
        }
        const QString receivedBy = trimmed(rows.optionalText(QStringLiteral("received_by")));
        if (!receivedBy.isEmpty()) {
            details << QStringLiteral("received by ") + receivedBy;
        }
        // An advance's receipt day takes the place of the entry-time note. Otherwise the entry
        // time shows only when its date differs from paid_on.
        if (creditReceivedOn) {
            details << QStringLiteral("drawn from the advance of ") + Fmt::date(*creditReceivedOn);
        } else if (enteredAt && enteredAt->date() != paidOn) {
            details << QStringLiteral("entered on ") + Fmt::dateTime(*enteredAt);
        }

        // The first day of the billed month. A March challan paid on 2 April compares 1 April with
        // 1 March and is marked late; paid on 31 March, it is not.
        const QDate billed(static_cast<int>(rows.integer(QStringLiteral("period_year"))),
                           static_cast<int>(rows.integer(QStringLiteral("period_month"))), 1);
        payments[rows.integer(QStringLiteral("challan_id"))].append(LedgerEntry{
            .date = paidOn.startOfDay(),
            .kind = LedgerEntryKind::payment,
            .title = receiptNo ? QStringLiteral("Receipt ") + *receiptNo
                               : QStringLiteral("Payment received"),
            .details = details,
            .credit = money(rows, QStringLiteral("amount")),
            .paidLate = QDate(paidOn.year(), paidOn.month(), 1) > billed,
        });
    }
    return payments;
}

// Maps each payment id to the descriptions of the challan items it was allocated to, in allocation
// order; an item allocated twice is listed twice.
QHash<qint64, QStringList> LedgerRepository::_settledBy(qint64 studentId) const {
    Statement rows = m_database.prepare(
        QStringLiteral("SELECT a.payment_id, i.description FROM payment_allocations a"
                       " JOIN challan_items i ON i.id = a.challan_item_id"
                       " JOIN payments p ON p.id = a.payment_id"
                       " JOIN challans c ON c.id = p.challan_id"
                       " WHERE c.student_id = ? ORDER BY a.id;"));
    rows.bindAll(studentId);
    QHash<qint64, QStringList> settled;
    while (rows.step()) {
        settled[rows.integer(QStringLiteral("payment_id"))]
            << rows.text(QStringLiteral("description"));
    }
    return settled;
}

// The edits arrive newest first; walking them in reverse yields entries oldest first, which the
// stable sort in `forStudent` relies on for ties.
QList<LedgerEntry> LedgerRepository::_adjustments(const QList<ChallanItemEdit>& newestFirst) {
    QList<LedgerEntry> entries;
    for (auto edit = newestFirst.crbegin(); edit != newestFirst.crend(); ++edit) {
        QString title;
        QString first;
        switch (ChargeEdit::Value(edit->action)) {
            case ChargeEdit::added:
                title = edit->description + QStringLiteral(" added");
                first = QStringLiteral("charged ") + edit->newAmount.format();
                break;
            case ChargeEdit::changed:
                title = edit->description + QStringLiteral(" changed");
                first =
                    edit->oldAmount.format() + QStringLiteral(" to ") + edit->newAmount.format();
                break;
            case ChargeEdit::removed:
                title = edit->description + QStringLiteral(" cancelled");
                first = QStringLiteral("was ") + edit->oldAmount.format();
                break;
        }
        QStringList details{first};
        const QString reason = trimmed(edit->reason);
        if (!reason.isEmpty()) {
            details << reason;
        }
        const QString changedBy = trimmed(edit->changedBy);
        if (!changedBy.isEmpty()) {
            details << QStringLiteral("by ") + changedBy;
        }
        // No debit, credit or balance is set, so an adjustment records the change without moving
        // money.
        entries.append(LedgerEntry{
            .date = edit->changedAt,
            .kind = LedgerEntryKind::adjustment,
            .title = title,
            .details = details,
        });
    }
    return entries;
}

// `statusOn` pairs each instalment with its status for this challan on the given day. The title
// reads, for example, "Instalment 2 of 3", and the plan's note and agreed date repeat on every
// line.
QList<LedgerEntry> LedgerRepository::_installments(const InstallmentPlan& plan,
                                                   const Challan& challan, const QDateTime& today) {
    QList<LedgerEntry> entries;
    const QString count = QString::number(plan.installments.size());
    const QString note = trimmed(plan.note);
    for (const auto& [installment, status] : plan.statusOn(challan, today.date())) {
        QStringList details{
            installment.amount.format() + QStringLiteral(" due ") + Fmt::date(installment.dueDate),
            QStringLiteral("agreed ") + Fmt::date(plan.createdOn)};
        if (!note.isEmpty()) {
            details << note;
        }
        entries.append(LedgerEntry{
            .date = installment.dueDate.startOfDay(),
            .kind = LedgerEntryKind::installment,
            .title = QStringLiteral("Instalment ") + QString::number(installment.seq) +
                     QStringLiteral(" of ") + count,
            .details = details,
            .status = status.label(),
        });
    }
    return entries;
}

// One credit per row of `advance_balances`, oldest receipt first with ties broken by id; `applied`
// and `refunded` are read from the same row.
QList<AdvanceCredit> LedgerRepository::_advances(qint64 studentId) const {
    Statement rows =
        m_database.prepare(QStringLiteral("SELECT * FROM advance_balances WHERE student_id = ?"
                                          " ORDER BY received_on, id;"));
    rows.bindAll(studentId);
    QList<AdvanceCredit> advances;
    while (rows.step()) {
        advances.append(AdvanceCredit{
            .id = rows.integer(QStringLiteral("id")),
            .amount = money(rows, QStringLiteral("amount")),
            .receivedOn = storedDate(rows, QStringLiteral("received_on")),
            .method = PaymentMethod::fromDb(rows.text(QStringLiteral("method"))),
            .applied = money(rows, QStringLiteral("applied")),
            .refunded = money(rows, QStringLiteral("refunded")),
            .receiptNo = rows.optionalText(QStringLiteral("receipt_no")),
            .note = rows.optionalText(QStringLiteral("note")),
        });
    }
    return advances;
}

}  // namespace nivora
