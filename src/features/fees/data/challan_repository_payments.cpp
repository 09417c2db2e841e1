/*
 * Records a counter receipt: money paid on charge lines and late fees across one or more challans,
 * discounts given at the counter, and money held over as an advance. recordReceipt and
 * recordFamilyReceipt differ only in which students the charges may belong to, and both hand over
 * to _record. _record checks dates and amounts without the database, then reads line balances and
 * checks who owns each challan. It then sorts the challans oldest period first and, in one
 * transaction, takes a receipt number, adds any late fine due, applies discounts and writes one
 * payment row per challan with its allocations. Every change to a challan's money goes through
 * _moveChallanTotals, and the issued number is reported only after the transaction returns.
 */
#include "features/fees/data/challan_repository.h"

#include "core/database/database.h"
#include "core/database/statement.h"
#include "core/database/write_in_transaction.h"
#include "core/fmt.h"
#include "core/settings/app_settings.h"
#include "core/utils/clock.h"
#include "features/fees/data/fee_store.h"
#include "features/fees/domain/challan_builder.h"
#include "features/fees/domain/challan_status.h"
#include "features/fees/domain/fee_write_exception.h"

#include <algorithm>

namespace nivora {

// A line's balance as it stood before this receipt wrote anything. It is used both to check
// amounts and to tell which challan each allocation or discount belongs to.
struct ChallanRepository::ItemBalance {
    qint64 challanId = 0;
    QString description;
    Money balance;
};

namespace {

// Strict comparison: anyAbove(amounts, Money()) is true only if some amount is positive.
bool anyAbove(const QMap<qint64, Money>& amounts, Money floor) {
    return std::any_of(amounts.cbegin(), amounts.cend(),
                       [&](const Money& amount) { return amount > floor; });
}

bool anyBelow(const QMap<qint64, Money>& amounts, Money floor) {
    return std::any_of(amounts.cbegin(), amounts.cend(),
                       [&](const Money& amount) { return amount < floor; });
}

// The smallest positive amount, used as the floor for amounts that must be above zero.
const Money onePaisa(1);

// The lines a receipt pays or discounts: those of the allocations in order, then those
// discounted, each once.
QList<qint64> chargedItems(const ReceiptRequest& request) {
    QList<qint64> itemIds;
    for (const PaymentAllocation& allocation : request.allocations) {
        appendOnce(itemIds, allocation.itemId);
    }
    for (auto waiver = request.waivers.cbegin(); waiver != request.waivers.cend(); ++waiver) {
        // appendOnce keeps first-seen order, so a line both paid and discounted appears once,
        // where its payment put it.
        appendOnce(itemIds, waiver.key());
    }
    return itemIds;
}

// The challans whose late fee a receipt pays or discounts, each once.
QList<qint64> fineChallans(const ReceiptRequest& request) {
    QList<qint64> challanIds;
    for (const QMap<qint64, Money>* fines : {&request.finePayments, &request.fineWaivers}) {
        for (auto fine = fines->cbegin(); fine != fines->cend(); ++fine) {
            appendOnce(challanIds, fine.key());
        }
    }
    return challanIds;
}

// The checks of a receipt's amounts that need no database, in the order the office meets
// them.
void checkAmounts(const ReceiptRequest& request) {
    for (const PaymentAllocation& allocation : request.allocations) {
        if (allocation.amount < onePaisa) {
            refuse(QStringLiteral("An allocated amount must be positive."));
        }
    }
    // A late fee payment of nothing or less would leave a payment larger or smaller than
    // what it is spread over.
    if (anyBelow(request.finePayments, onePaisa)) {
        refuse(QStringLiteral("A late fee payment must be positive."));
    }
    if (anyBelow(request.waivers, Money()) || anyBelow(request.fineWaivers, Money())) {
        refuse(QStringLiteral("A discount cannot be negative."));
    }
    if (request.advance.isNegative()) {
        refuse(QStringLiteral("An advance cannot be negative."));
    }
    // A request made only of zero discounts and no money is refused as empty.
    if (request.allocations.isEmpty() && request.advance.isZero() &&
        !anyAbove(request.waivers, Money()) && !anyAbove(request.finePayments, Money()) &&
        !anyAbove(request.fineWaivers, Money())) {
        refuse(QStringLiteral("Enter an amount received, a discount, or both."));
    }
}

}  // namespace

// Only the request's own student may own the charges.
QString ChallanRepository::recordReceipt(const ReceiptRequest& request) {
    return _record(request, {request.studentId},
                   QStringLiteral("One of these charges belongs to another student. Reopen the "
                                  "payment and try again."));
}

// Checks that every charge and late fee belongs to a child of the family before recording. The
// checks in _record then run against all the children.
QString ChallanRepository::recordFamilyReceipt(const FamilyReceiptRequest& request) {
    QSet<qint64> children;
    Statement childRows =
        m_database.prepare(QStringLiteral("SELECT id FROM students WHERE family_id = ?"
                                          " ORDER BY sibling_order IS NULL, sibling_order, id;"));
    childRows.bindAll(request.familyId);
    while (childRows.step()) {
        children.insert(childRows.integer(0));
    }
    // A family with no linked children can pay for nothing.
    if (children.isEmpty()) {
        refuse(QStringLiteral("This family has no children linked."));
    }

    const ReceiptRequest receipt = request.receipt();
    const QList<qint64> itemIds = chargedItems(receipt);
    // A line that no longer exists adds no owner; recording the receipt reports it.
    QSet<qint64> owners;
    if (!itemIds.isEmpty()) {
        Statement ownerRows = m_database.prepare(
            QStringLiteral("SELECT DISTINCT c.student_id FROM challan_items i"
                           " JOIN challans c ON c.id = i.challan_id WHERE i.id IN (") +
            placeholders(itemIds.size()) + QStringLiteral(");"));
        bindIds(ownerRows, itemIds);
        while (ownerRows.step()) {
            owners.insert(ownerRows.integer(0));
        }
    }
    // Each challan whose late fee is settled must exist, and its student joins the owners checked
    // below.
    for (const qint64 challanId : fineChallans(receipt)) {
        Statement owner =
            m_database.prepare(QStringLiteral("SELECT student_id FROM challans WHERE id = ?;"));
        owner.bindAll(challanId);
        if (!owner.step()) {
            refuse(QStringLiteral("That challan no longer exists."));
        }
        owners.insert(owner.integer(0));
    }

    const QString strangerMessage =
        QStringLiteral("One of these charges belongs to a child who is not in this family.");
    for (const qint64 owner : owners) {
        if (!children.contains(owner)) {
            refuse(strangerMessage);
        }
    }
    // Money left over is held for one child, who must be in the family.
    if (request.request.advance > Money() && !children.contains(request.advanceFor)) {
        refuse(QStringLiteral("Pick which child the money left over is held for."));
    }
    return _record(receipt, children, strangerMessage);
}

// Validates the whole receipt against current balances and ownership, then writes it in one
// transaction and returns the receipt number.
QString ChallanRepository::_record(const ReceiptRequest& request, const QSet<qint64>& owners,
                                   const QString& strangerMessage) {
    // A receipt dated ahead would take that month's number and be missing from today's
    // collection, so a mistyped year never reaches the tables.
    const QDate today = m_clock.today();
    if (request.paidOn > today) {
        refuse(QStringLiteral("A payment cannot be dated after today, ") + Fmt::date(today) +
               QStringLiteral(". Date it the day the money came; a cheque dated later is still "
                              "received today."));
    }
    // Checks that need no database run before any reads.
    checkAmounts(request);

    const QList<qint64> itemIds = chargedItems(request);
    const QHash<qint64, ItemBalance> balances = _itemBalances(itemIds);
    // chargedItems holds each id once, so a shorter result means some line had no row.
    if (balances.size() != itemIds.size()) {
        refuse(QStringLiteral(
            "One of these charges no longer exists. Reopen the payment and try again."));
    }

    // Two allocations to one line are held against its balance together.
    QHash<qint64, Money> allocated;
    for (const PaymentAllocation& allocation : request.allocations) {
        allocated[allocation.itemId] += allocation.amount;
    }
    for (const qint64 itemId : itemIds) {
        if (!allocated.contains(itemId)) {
            continue;
        }
        const ItemBalance& line = balances.value(itemId);
        // Room is the balance minus this receipt's discount on the same line. With 1000 owed and
        // 200 off, allocations of 500 and 400 add to 900 against a room of 800 and are refused.
        const Money room = line.balance - request.waivers.value(itemId);
        if (allocated.value(itemId) > room) {
            refuse(QStringLiteral("That is more than the ") + std::max(room, Money()).format() +
                   QStringLiteral(" still due on ") + line.description +
                   QStringLiteral(". Record the exact amount received."));
        }
    }
    for (auto waiver = request.waivers.cbegin(); waiver != request.waivers.cend(); ++waiver) {
        const ItemBalance& line = balances.value(waiver.key());
        // Every discount key is in itemIds, so balances holds its line. The discount alone may not
        // exceed the balance.
        if (waiver.value() > line.balance) {
            refuse(QStringLiteral("The discount is more than the ") + line.balance.format() +
                   QStringLiteral(" still owed on ") + line.description + QStringLiteral("."));
        }
    }

    QList<qint64> challanIds;
    for (const qint64 itemId : itemIds) {
        appendOnce(challanIds, balances.value(itemId).challanId);
    }
    // Challans reached only through their late fee are added after those reached through lines.
    for (const qint64 challanId : fineChallans(request)) {
        appendOnce(challanIds, challanId);
    }
    QList<Challan> challans;
    for (const qint64 challanId : challanIds) {
        const std::optional<Challan> challan = byId(challanId);
        if (!challan) {
            refuse(QStringLiteral("That challan no longer exists."));
        }
        challans.append(*challan);
    }
    // The dialog offers only the payer's charges, but a stale or mistaken list must not put
    // one student's money on another student's challan.
    for (const Challan& challan : challans) {
        if (!owners.contains(challan.studentId)) {
            refuse(strangerMessage);
        }
    }
    // Sorting on year times 12 plus month puts month 12 of year Y (12Y+12) before month 1 of year
    // Y+1 (12Y+13). The stable sort keeps first-seen order within one period.
    std::stable_sort(challans.begin(), challans.end(), [](const Challan& a, const Challan& b) {
        return a.periodYear * 12 + a.periodMonth < b.periodYear * 12 + b.periodMonth;
    });

    const QString receiptNo = writeInTransaction<FeeWriteException>(
        m_database, QStringLiteral("Could not record this payment: "), [&] {
            // The number comes from inside the transaction. m_receiptNumbers is told it was used
            // only after the transaction returns.
            const QString number = _nextReceiptNo(request.paidOn, request.settings);
            const QString stamp = Fmt::stamp(m_clock);
            const QString paidOn = Fmt::iso(request.paidOn);
            for (const Challan& challan : challans) {
                // A fine is added only when fines are on, the challan has none yet, overdueDays
                // reports at least one day late, and the set amount is positive. It is added
                // before the fine balance is read below, so that read includes the new line.
                if (request.settings.fineEnabled() && challan.fine.isZero() &&
                    overdueDays(challan.dueDate, request.paidOn) >= 1 &&
                    request.settings.fineAmount() > Money()) {
                    _chargeFine(challan, request.settings.fineAmount(), stamp);
                }
                _applyWaivers(challan.id, balances, request.waivers, request.paidOn, number, stamp);

                Money itemsPaid;
                Money finePaidByLines;
                for (const PaymentAllocation& allocation : request.allocations) {
                    const ItemBalance& line = balances.value(allocation.itemId);
                    if (line.challanId != challan.id) {
                        continue;
                    }
                    itemsPaid += allocation.amount;
                    // Allocations straight to a late fee line are counted here so the late fee
                    // check does not count them again.
                    if (line.description == lateFeeDescription()) {
                        finePaidByLines += allocation.amount;
                    }
                }
                const Money fineWaiver = request.fineWaivers.value(challan.id);
                const Money finePayment = request.finePayments.value(challan.id);
                // The late fee lines are read only when the receipt settles the late fee: they
                // have no index to be found by. What this receipt already puts on them counts
                // against them, so the late fee is never paid or discounted twice over.
                const Money fineOwed = fineWaiver.isZero() && finePayment.isZero()
                                           ? Money()
                                           : _fineBalance(challan.id) - finePaidByLines;
                if (fineWaiver > fineOwed) {
                    refuse(QStringLiteral("The late fee discount is more than the ") +
                           fineOwed.format() + QStringLiteral(" late fee still owed on ") +
                           challan.challanNo + QStringLiteral("."));
                }
                if (fineWaiver > Money()) {
                    _waiveFine(challan.id, fineWaiver, request.paidOn, number, stamp);
                }
                if (finePayment > fineOwed - fineWaiver) {
                    refuse(QStringLiteral("That is more than the late fine on ") +
                           challan.challanNo + QStringLiteral("."));
                }

                const Money amount = finePayment + itemsPaid;
                // A challan that only received discounts gets no payment row.
                if (amount.isZero()) {
                    continue;
                }
                Statement& insertPayment = m_database.cached(QStringLiteral(
                    "INSERT INTO payments (challan_id, amount, paid_on, method, reference,"
                    " received_by, notes, receipt_no, credit_id, created_at)"
                    " VALUES (?, ?, ?, ?, ?, ?, NULL, ?, NULL, ?);"));
                // The payment row stores the challan's share: its late fee payment plus every
                // allocation to its lines.
                insertPayment.bindAll(challan.id, amount.paisa(), paidOn, request.method.dbValue(),
                                      request.reference, request.receivedBy, number, stamp);
                insertPayment.run();
                const qint64 paymentId = m_database.lastInsertRowId();
                for (const PaymentAllocation& allocation : request.allocations) {
                    if (balances.value(allocation.itemId).challanId == challan.id) {
                        _allocate(paymentId, allocation.itemId, allocation.amount);
                    }
                }
                if (finePayment >= onePaisa) {
                    // The late fee payment is allocated to the challan's newest late fee line.
                    _allocate(paymentId, _fineItemId(challan.id), finePayment);
                }
            }
            if (request.advance > Money()) {
                // The session is that of the student's class now, looked up in the insert.
                Statement& insertAdvance = m_database.cached(QStringLiteral(
                    "INSERT INTO advance_credits (student_id, session_id, receipt_no, amount,"
                    " received_on, method, reference, received_by, note, created_at)"
                    " VALUES (?, (SELECT k.session_id FROM students s"
                    " JOIN classes k ON k.id = s.class_id WHERE s.id = ?),"
                    " ?, ?, ?, ?, ?, ?, NULL, ?);"));
                insertAdvance.bindAll(request.studentId, request.studentId, number,
                                      request.advance.paisa(), paidOn, request.method.dbValue(),
                                      request.reference, request.receivedBy, stamp);
                insertAdvance.run();
            }
            return number;
        });
    // The last argument tells the number keeper whether an advance was part of the receipt.
    m_receiptNumbers.issued(request.paidOn, request.settings.receiptNoFormat(), receiptNo,
                            request.advance > Money());
    return receiptNo;
}

// Ids with no row are simply missing from the result. An empty list returns at once without a
// query.
QHash<qint64, ChallanRepository::ItemBalance> ChallanRepository::_itemBalances(
    const QList<qint64>& itemIds) const {
    QHash<qint64, ItemBalance> balances;
    if (itemIds.isEmpty()) {
        return balances;
    }
    Statement& rows = m_database.cached(
        QStringLiteral("SELECT id, challan_id, description, balance FROM challan_item_balances"
                       " WHERE id IN (") +
        placeholders(itemIds.size()) + QStringLiteral(");"));
    bindIds(rows, itemIds);
    while (rows.step()) {
        balances.insert(rows.integer(0), ItemBalance{.challanId = rows.integer(1),
                                                     .description = rows.text(2),
                                                     .balance = Money(rows.integer(3))});
    }
    return balances;
}

QString ChallanRepository::_nextReceiptNo(const QDate& paidOn, const AppSettings& settings) {
    return m_receiptNumbers.next(paidOn, settings.receiptNoFormat());
}

// Inserts a late fee line with no fee head and no discount. Gross, fine and net each rise by the
// amount.
void ChallanRepository::_chargeFine(const Challan& challan, Money amount, const QString& stamp) {
    Statement& insertLine = m_database.cached(
        QStringLiteral("INSERT INTO challan_items (challan_id, fee_head_id, description, amount,"
                       " concession) VALUES (?, NULL, ?, ?, 0);"));
    insertLine.bindAll(challan.id, lateFeeDescription(), amount.paisa());
    insertLine.run();
    _moveChallanTotals(challan.id, amount, Money(), amount, stamp);
}

// Only discounts on this challan of at least one paisa are written, so zero discounts pass the
// checks but leave no trace. Each one raises its line's concession and is recorded under the
// receipt number, and the challan totals move once by their sum.
Money ChallanRepository::_applyWaivers(qint64 challanId, const QHash<qint64, ItemBalance>& balances,
                                       const QMap<qint64, Money>& waivers, const QDate& paidOn,
                                       const QString& receiptNo, const QString& stamp) {
    Money total;
    for (auto waiver = waivers.cbegin(); waiver != waivers.cend(); ++waiver) {
        if (balances.value(waiver.key()).challanId != challanId || waiver.value() < onePaisa) {
            continue;
        }
        Statement& raise = m_database.cached(
            QStringLiteral("UPDATE challan_items SET concession = concession + ? WHERE id = ?;"));
        raise.bindAll(waiver.value().paisa(), waiver.key());
        raise.run();
        _noteWaiver(receiptNo, waiver.key(), waiver.value(), paidOn);
        total += waiver.value();
    }
    if (total > Money()) {
        _moveChallanTotals(challanId, Money(), total, Money(), stamp);
    }
    return total;
}

// The discount goes on the challan's newest late fee line and is recorded under the receipt like
// any other counter discount.
void ChallanRepository::_waiveFine(qint64 challanId, Money amount, const QDate& paidOn,
                                   const QString& receiptNo, const QString& stamp) {
    const qint64 itemId = _fineItemId(challanId);
    Statement& raise = m_database.cached(
        QStringLiteral("UPDATE challan_items SET concession = concession + ? WHERE id = ?;"));
    raise.bindAll(amount.paisa(), itemId);
    raise.run();
    _noteWaiver(receiptNo, itemId, amount, paidOn);
    _moveChallanTotals(challanId, Money(), amount, Money(), stamp);
}

// Adds the balances of every line carrying the late fee description on the challan, giving zero
// when there is none.
Money ChallanRepository::_fineBalance(qint64 challanId) {
    return Money(keptScalar(m_database,
                            QStringLiteral("SELECT COALESCE(SUM(balance), 0)"
                                           " FROM challan_item_balances"
                                           " WHERE challan_id = ? AND description = ?;"),
                            challanId, lateFeeDescription()));
}

// Picks the newest late fee line. A zero result is refused, so callers never allocate to a missing
// line.
qint64 ChallanRepository::_fineItemId(qint64 challanId) {
    const qint64 itemId = keptScalar(
        m_database,
        QStringLiteral(
            "SELECT MAX(id) FROM challan_items WHERE challan_id = ? AND description = ?;"),
        challanId, lateFeeDescription());
    if (itemId == 0) {
        refuse(QStringLiteral("This challan carries no late fine."));
    }
    return itemId;
}

void ChallanRepository::_allocate(qint64 paymentId, qint64 itemId, Money amount) {
    Statement& insertAllocation = m_database.cached(
        QStringLiteral("INSERT INTO payment_allocations (payment_id, challan_item_id, amount)"
                       " VALUES (?, ?, ?);"));
    insertAllocation.bindAll(paymentId, itemId, amount.paisa());
    insertAllocation.run();
}

void ChallanRepository::_noteWaiver(const QString& receiptNo, qint64 itemId, Money amount,
                                    const QDate& paidOn) {
    Statement& insertWaiver = m_database.cached(
        QStringLiteral("INSERT INTO payment_waivers (receipt_no, challan_item_id, amount,"
                       " given_on) VALUES (?, ?, ?, ?);"));
    // given_on is the payment date. removeCharge matches it against archived receipts.
    insertWaiver.bindAll(receiptNo, itemId, amount.paisa(), Fmt::iso(paidOn));
    insertWaiver.run();
}

// Net moves by gross minus concession, while the fine column moves on its own, so a fine must also
// be passed in gross to reach net. A fine of 50 gives gross +50, fine +50 and net +50, and a
// discount of 200 gives concession +200 and net -200.
void ChallanRepository::_moveChallanTotals(qint64 challanId, Money gross, Money concession,
                                           Money fine, const QString& stamp) {
    Statement& update = m_database.cached(
        QStringLiteral("UPDATE challans SET gross_total = gross_total + ?,"
                       " concession_total = concession_total + ?, fine = fine + ?,"
                       " net_payable = net_payable + ?, updated_at = ? WHERE id = ?;"));
    update.bindAll(gross.paisa(), concession.paisa(), fine.paisa(), (gross - concession).paisa(),
                   stamp, challanId);
    update.run();
}

}  // namespace nivora
