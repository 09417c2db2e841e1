/*
 * Builds a student's receipts from three kinds of rows that share a receipt number: payments
 * against challans, advance credits, and counter discounts stored in payment_waivers. receiptsFor
 * collects every number that touches the student, plus each payment entered without a number, then
 * loads each one through _rowsOf, condenses it with _summarize, and sorts the results newest
 * first. _rowsOf also pulls in payments that the billing run later drew from this receipt's
 * advances. _sharedWith looks for other students with rows under the same number on the same date,
 * and receiptSharedWith turns those students into names.
 */
#include "features/fees/data/challan_repository.h"

#include "core/database/database.h"
#include "core/database/statement.h"
#include "core/fmt.h"
#include "features/fees/data/fee_store.h"
#include "features/fees/data/receipt_rows.h"

#include <algorithm>

namespace nivora {

namespace {

// Goes between the parts of each summary line: a middle dot with two spaces on either side.
const QString separator = QStringLiteral("  \u00B7  ");

// A payment of the receipt with its challan's number and billed month.
const QString paymentSelect = QStringLiteral(
    "SELECT p.id, p.challan_id, p.amount, p.paid_on, p.method, p.received_by, p.created_at,"
    " p.credit_id, c.challan_no, c.period_year, c.period_month"
    " FROM payments p JOIN challans c ON c.id = p.challan_id");

// Assumes every stored date in the column parses as ISO, because the parsed optional is
// dereferenced with no fallback.
QDate storedDate(const Statement& row, const QString& column) {
    return *Fmt::parseIso(row.text(column));
}

// Reads a row produced by paymentSelect, so these column names must stay in step with its select
// list. A set creditId marks a payment drawn from an advance, and _summarize splits on exactly
// that.
ReceiptRows::Payment paymentRow(const Statement& row) {
    return ReceiptRows::Payment{
        .id = row.integer(QStringLiteral("id")),
        .challanId = row.integer(QStringLiteral("challan_id")),
        .challanNo = row.text(QStringLiteral("challan_no")),
        .periodYear = static_cast<int>(row.integer(QStringLiteral("period_year"))),
        .periodMonth = static_cast<int>(row.integer(QStringLiteral("period_month"))),
        .amount = Money(row.integer(QStringLiteral("amount"))),
        .paidOn = storedDate(row, QStringLiteral("paid_on")),
        .method = row.text(QStringLiteral("method")),
        .receivedBy = row.optionalText(QStringLiteral("received_by")),
        .createdAt = row.optionalText(QStringLiteral("created_at")),
        .creditId = row.optionalInteger(QStringLiteral("credit_id")),
    };
}

// Pins the day to the 1st, so any valid billed year and month makes a valid date for the
// month-year label.
QString monthOf(int year, int month) {
    return Fmt::monthYear(QDate(year, month, 1));
}

}  // namespace

std::optional<Receipt> ChallanRepository::receiptByNo(const QString& receiptNo) const {
    return m_receipts.byNo(receiptNo);
}

// Each numbered receipt yields one summary, and each unnumbered payment yields a summary of its
// own. Any reference whose rows come back empty is dropped.
QList<ReceiptSummary> ChallanRepository::receiptsFor(qint64 studentId) const {
    QList<ReceiptRef> refs;
    // UNION removes duplicate numbers, so a number used by both a payment and an advance produces
    // only one reference.
    Statement numbers = m_database.prepare(
        QStringLiteral("SELECT p.receipt_no FROM payments p JOIN challans c ON c.id = p.challan_id"
                       " WHERE c.student_id = ? AND p.receipt_no IS NOT NULL"
                       " UNION SELECT receipt_no FROM advance_credits"
                       " WHERE student_id = ? AND receipt_no IS NOT NULL"
                       " UNION SELECT w.receipt_no FROM payment_waivers w"
                       " JOIN challan_items i ON i.id = w.challan_item_id"
                       " JOIN challans c ON c.id = i.challan_id WHERE c.student_id = ?;"));
    // The same student id is bound three times, once for each UNION branch.
    numbers.bindAll(studentId, studentId, studentId);
    while (numbers.step()) {
        refs.append(ReceiptRef::numbered(numbers.text(0)));
    }
    // A payment entered without a receipt number has only its payment id to identify it, so each
    // such payment becomes a separate receipt, in id order.
    Statement unnumbered = m_database.prepare(
        QStringLiteral("SELECT p.id FROM payments p JOIN challans c ON c.id = p.challan_id"
                       " WHERE c.student_id = ? AND p.receipt_no IS NULL ORDER BY p.id;"));
    unnumbered.bindAll(studentId);
    while (unnumbered.step()) {
        refs.append(ReceiptRef::unnumbered(unnumbered.integer(0)));
    }

    QList<ReceiptSummary> summaries;
    for (const ReceiptRef& ref : refs) {
        const ReceiptRows rows = _rowsOf(studentId, ref);
        if (!rows.isEmpty()) {
            summaries.append(_summarize(ref, rows));
        }
    }
    // Sorts newest first. stable_sort keeps receipts that share a date in the order they were
    // collected: numbered references first, then unnumbered ones by payment id.
    std::stable_sort(
        summaries.begin(), summaries.end(),
        [](const ReceiptSummary& a, const ReceiptSummary& b) { return a.date > b.date; });
    return summaries;
}

// Runs one name lookup per sibling and keeps _sharedWith's order, which is ascending student id.
QStringList ChallanRepository::receiptSharedWith(qint64 studentId,
                                                 const ReceiptRef& receipt) const {
    QStringList names;
    for (const qint64 sibling : _sharedWith(studentId, receipt)) {
        names.append(m_database.scalarText(
            QStringLiteral("SELECT full_name FROM students WHERE id = ?;"), sibling));
    }
    return names;
}

ReceiptRows ChallanRepository::_rowsOf(qint64 studentId, const ReceiptRef& receipt) const {
    ReceiptRows rows;
    // An unnumbered reference loads only its single payment, and only if that payment sits on one
    // of this student's challans. A reference with neither a number nor a payment id yields empty
    // rows.
    if (!receipt.receiptNo) {
        if (receipt.paymentId) {
            Statement payment = m_database.prepare(
                paymentSelect + QStringLiteral(" WHERE c.student_id = ? AND p.id = ?;"));
            payment.bindAll(studentId, *receipt.paymentId);
            if (payment.step()) {
                rows.payments.append(paymentRow(payment));
            }
        }
        return rows;
    }
    const QString& number = *receipt.receiptNo;

    // Payments are ordered by billed period and then id, so summary lines read month by month.
    Statement payments = m_database.prepare(
        paymentSelect + QStringLiteral(" WHERE c.student_id = ? AND p.receipt_no = ?"
                                       " ORDER BY c.period_year, c.period_month, p.id;"));
    payments.bindAll(studentId, number);
    while (payments.step()) {
        rows.payments.append(paymentRow(payments));
    }

    Statement advances = m_database.prepare(
        QStringLiteral("SELECT id, amount, received_on, method, received_by, created_at"
                       " FROM advance_credits WHERE student_id = ? AND receipt_no = ?"
                       " ORDER BY id;"));
    advances.bindAll(studentId, number);
    QList<qint64> creditIds;
    while (advances.step()) {
        rows.advances.append(ReceiptRows::Advance{
            .id = advances.integer(QStringLiteral("id")),
            .amount = Money(advances.integer(QStringLiteral("amount"))),
            .receivedOn = storedDate(advances, QStringLiteral("received_on")),
            .method = advances.text(QStringLiteral("method")),
            .receivedBy = advances.optionalText(QStringLiteral("received_by")),
            .createdAt = advances.optionalText(QStringLiteral("created_at")),
        });
        // Collects the ids of this receipt's advance credits, so the payments later drawn from
        // them can be found below.
        creditIds.append(rows.advances.constLast().id);
    }
    // What the billing run later paid out of this receipt's advance belongs to it as well.
    if (!creditIds.isEmpty()) {
        // This query matches only on credit_id and has no student filter. It catches every payment
        // that spent one of these credits, with one placeholder per id.
        Statement drawn =
            m_database.prepare(paymentSelect + QStringLiteral(" WHERE p.credit_id IN (") +
                               placeholders(creditIds.size()) +
                               QStringLiteral(") ORDER BY c.period_year, c.period_month, p.id;"));
        bindIds(drawn, creditIds);
        while (drawn.step()) {
            const ReceiptRows::Payment payment = paymentRow(drawn);
            // A drawn payment that also carries this receipt number was already loaded by the
            // first query. Skipping it keeps it from being counted twice.
            const bool listed =
                std::any_of(rows.payments.cbegin(), rows.payments.cend(),
                            [&](const ReceiptRows::Payment& row) { return row.id == payment.id; });
            if (!listed) {
                rows.payments.append(payment);
            }
        }
    }

    Statement waivers = m_database.prepare(QStringLiteral(
        "SELECT w.id, w.challan_item_id, w.amount, w.given_on, i.description, i.challan_id,"
        " c.period_year, c.period_month FROM payment_waivers w"
        " JOIN challan_items i ON i.id = w.challan_item_id"
        " JOIN challans c ON c.id = i.challan_id"
        " WHERE w.receipt_no = ? AND c.student_id = ? ORDER BY w.id;"));
    // Bound as number first and student second, because receipt_no comes before student_id in this
    // query's WHERE clause.
    waivers.bindAll(number, studentId);
    while (waivers.step()) {
        rows.waivers.append(ReceiptRows::Waiver{
            .id = waivers.integer(QStringLiteral("id")),
            .itemId = waivers.integer(QStringLiteral("challan_item_id")),
            .challanId = waivers.integer(QStringLiteral("challan_id")),
            .description = waivers.text(QStringLiteral("description")),
            .periodYear = static_cast<int>(waivers.integer(QStringLiteral("period_year"))),
            .periodMonth = static_cast<int>(waivers.integer(QStringLiteral("period_month"))),
            .amount = Money(waivers.integer(QStringLiteral("amount"))),
            .givenOn = storedDate(waivers, QStringLiteral("given_on")),
        });
    }
    return rows;
}

// Splits payments into cash (no creditId) and drawn. Method, receiver, entry time and date come
// from the first cash payment; failing that, from the first advance. If there is neither, only the
// date is taken, from the first discount, and method stays unset.
ReceiptSummary ChallanRepository::_summarize(const ReceiptRef& receipt, const ReceiptRows& rows) {
    QList<ReceiptRows::Payment> cash;
    QList<ReceiptRows::Payment> drawn;
    for (const ReceiptRows::Payment& payment : rows.payments) {
        (payment.creditId ? drawn : cash).append(payment);
    }

    ReceiptSummary summary;
    summary.ref = receipt;
    if (!cash.isEmpty()) {
        const ReceiptRows::Payment& header = cash.constFirst();
        summary.method = PaymentMethod::fromDb(header.method);
        summary.receivedBy = header.receivedBy;
        summary.createdAt = Fmt::parseStamp(header.createdAt);
        summary.date = header.paidOn;
    } else if (!rows.advances.isEmpty()) {
        const ReceiptRows::Advance& header = rows.advances.constFirst();
        summary.method = PaymentMethod::fromDb(header.method);
        summary.receivedBy = header.receivedBy;
        summary.createdAt = Fmt::parseStamp(header.createdAt);
        summary.date = header.receivedOn;
    } else if (!rows.waivers.isEmpty()) {
        summary.date = rows.waivers.constFirst().givenOn;
    }

    // amount counts cash plus advances taken. Drawn payments spend advance money that is already
    // counted, so they are kept in drawn instead. For example, cash 500 plus a 1,000 advance of
    // which 300 was later drawn gives amount 1,500 and drawn 300.
    Money advanced;
    for (const ReceiptRows::Advance& advance : rows.advances) {
        advanced += advance.amount;
    }
    for (const ReceiptRows::Payment& payment : cash) {
        summary.amount += payment.amount;
        summary.lines.append(monthOf(payment.periodYear, payment.periodMonth) + separator +
                             payment.challanNo + separator + payment.amount.format() +
                             QStringLiteral(" paid"));
    }
    summary.amount += advanced;
    // Every advance on the receipt is folded into one "Advance" line, written only when the total
    // is positive.
    if (advanced > Money()) {
        summary.lines.append(QStringLiteral("Advance") + separator + advanced.format() +
                             QStringLiteral(" taken"));
    }
    for (const ReceiptRows::Payment& payment : drawn) {
        summary.drawn += payment.amount;
        summary.lines.append(monthOf(payment.periodYear, payment.periodMonth) + separator +
                             payment.challanNo + separator + payment.amount.format() +
                             QStringLiteral(" paid from that advance"));
    }
    for (const ReceiptRows::Waiver& waiver : rows.waivers) {
        summary.discounts += waiver.amount;
        summary.lines.append(monthOf(waiver.periodYear, waiver.periodMonth) + separator +
                             waiver.description + separator + waiver.amount.format() +
                             QStringLiteral(" discount"));
    }
    return summary;
}

// Only numbered receipts can be shared; an unnumbered payment belongs to one student alone.
QList<qint64> ChallanRepository::_sharedWith(qint64 studentId, const ReceiptRef& receipt) const {
    if (!receipt.receiptNo) {
        return {};
    }
    const ReceiptRows rows = _rowsOf(studentId, receipt);
    if (rows.isEmpty()) {
        return {};
    }
    // Uses the same header date that _summarize picks, so matching on number plus date ties
    // together the rows of a single receipt.
    const QString date = Fmt::iso(_summarize(receipt, rows).date);
    const QString& number = *receipt.receiptNo;
    // One receipt number on one date is one receipt: whoever else has rows under it shares
    // it, whichever family they belong to now, so a void never leaves part of it behind.
    Statement students = m_database.prepare(QStringLiteral(
        "SELECT c.student_id FROM payments p JOIN challans c ON c.id = p.challan_id"
        " WHERE p.receipt_no = ? AND p.paid_on = ?"
        " UNION SELECT student_id FROM advance_credits WHERE receipt_no = ? AND received_on = ?"
        " UNION SELECT c.student_id FROM payment_waivers w"
        " JOIN challan_items i ON i.id = w.challan_item_id"
        " JOIN challans c ON c.id = i.challan_id WHERE w.receipt_no = ? AND w.given_on = ?"
        " ORDER BY 1;"));
    // Each number and date pair fills one UNION branch, in order.
    students.bindAll(number, date, number, date, number, date);
    QList<qint64> shared;
    while (students.step()) {
        // UNION removes repeats and ORDER BY 1 sorts by id, so each other student appears once.
        // The student asked about is left out.
        if (students.integer(0) != studentId) {
            shared.append(students.integer(0));
        }
    }
    return shared;
}

}  // namespace nivora
