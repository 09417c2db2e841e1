/*
 * Reads challans and what hangs off them: their lines, edits, payments, open charges, advance
 * totals and billed years. Each query's result rows go through one of the static readers, which
 * turn the current row of a Statement into a domain value. The fee list and single-row look-ups
 * share one select, built by _rows from caller conditions and a callback that binds their values
 * in the same order. The two hot paths, a challan's lines and a challan by id, run on statements
 * cached on the connection, so each resets its statement after reading so the next call can bind
 * again.
 */
#include "features/fees/data/challan_repository.h"

#include "core/database/database.h"
#include "core/database/statement.h"
#include "core/fmt.h"
#include "core/utils/clock.h"

#include <QScopeGuard>

namespace nivora {

namespace {

// Only for columns that always hold a date: the parsed optional is dereferenced without a check.
QDate storedDate(const Statement& row, const QString& column) {
    return *Fmt::parseIso(row.text(column));
}

// The stored integer becomes the Money value as it stands; nothing is scaled here.
Money money(const Statement& row, const QString& column) {
    return Money(row.integer(column));
}

// Every column of the challan with what was paid on it, the student, the class and the
// challan's last payment: the one entered last, by the highest payment id. Lists read
// thousands of these, so each payment look-up is made once: the paid sum once (the balance
// follows from it), and the last payment found by its id and joined for both its columns.
const QString rowSelect = QStringLiteral(
    "SELECT cb.*,"
    " (SELECT COALESCE(SUM(p.amount), 0) FROM payments p WHERE p.challan_id = cb.id) AS paid,"
    " s.full_name, s.father_name, s.gr_no, s.roll_no,"
    " k.name AS class_name, k.section AS class_section,"
    " lp.paid_on AS last_paid_on, lp.created_at AS last_entered_at"
    " FROM challans cb"
    " JOIN students s ON s.id = cb.student_id"
    " JOIN classes k ON k.id = s.class_id"
    " LEFT JOIN payments lp"
    "  ON lp.id = (SELECT MAX(p.id) FROM payments p WHERE p.challan_id = cb.id)");

}  // namespace

// Needs a paid column besides the challan's own: rowSelect computes it, and byId and forStudent
// read it from challan_balances. Creation and update stamps may be NULL and then stay empty.
Challan ChallanRepository::_challan(const Statement& row) {
    return Challan{
        .id = row.integer(QStringLiteral("id")),
        .challanNo = row.text(QStringLiteral("challan_no")),
        .studentId = row.integer(QStringLiteral("student_id")),
        .sessionId = row.integer(QStringLiteral("session_id")),
        .periodYear = static_cast<int>(row.integer(QStringLiteral("period_year"))),
        .periodMonth = static_cast<int>(row.integer(QStringLiteral("period_month"))),
        .issueDate = storedDate(row, QStringLiteral("issue_date")),
        .dueDate = storedDate(row, QStringLiteral("due_date")),
        .grossTotal = money(row, QStringLiteral("gross_total")),
        .concessionTotal = money(row, QStringLiteral("concession_total")),
        .arrears = money(row, QStringLiteral("arrears")),
        .fine = money(row, QStringLiteral("fine")),
        .netPayable = money(row, QStringLiteral("net_payable")),
        .paid = money(row, QStringLiteral("paid")),
        .createdAt = Fmt::parseStamp(row.optionalText(QStringLiteral("created_at"))),
        .updatedAt = Fmt::parseStamp(row.optionalText(QStringLiteral("updated_at"))),
    };
}

// The class reads as name and section joined by " - ", so a class "Grade 5" with section "A" gives
// "Grade 5 - A". With no payment the LEFT JOIN in rowSelect gives NULL for both last-payment
// columns, and both fields stay empty.
ChallanRow ChallanRepository::_row(const Statement& row) {
    return ChallanRow{
        .challan = _challan(row),
        .fullName = row.text(QStringLiteral("full_name")),
        .fatherName = row.text(QStringLiteral("father_name")),
        .grNo = row.text(QStringLiteral("gr_no")),
        .rollNo = row.optionalText(QStringLiteral("roll_no")),
        .className = row.text(QStringLiteral("class_name")) + QStringLiteral(" - ") +
                     row.text(QStringLiteral("class_section")),
        .lastPaidOn = Fmt::parseIso(row.optionalText(QStringLiteral("last_paid_on"))),
        .lastEnteredAt = Fmt::parseStamp(row.optionalText(QStringLiteral("last_entered_at"))),
    };
}

// Expects a payments row; paid_on must hold a date, while reference, receiver and receipt number
// may be NULL.
Payment ChallanRepository::_payment(const Statement& row) {
    return Payment{
        .id = row.integer(QStringLiteral("id")),
        .amount = money(row, QStringLiteral("amount")),
        .paidOn = storedDate(row, QStringLiteral("paid_on")),
        .createdAt = Fmt::parseStamp(row.optionalText(QStringLiteral("created_at"))),
        .method = PaymentMethod::fromDb(row.text(QStringLiteral("method"))),
        .reference = row.optionalText(QStringLiteral("reference")),
        .receivedBy = row.optionalText(QStringLiteral("received_by")),
        .receiptNo = row.optionalText(QStringLiteral("receipt_no")),
    };
}

// Concession shares are not read from the row and stay empty here. The paid column comes from the
// view or join the caller selects from.
ChallanItem ChallanRepository::_item(const Statement& row) {
    return ChallanItem{
        .id = row.integer(QStringLiteral("id")),
        .challanId = row.integer(QStringLiteral("challan_id")),
        .feeHeadId = row.optionalInteger(QStringLiteral("fee_head_id")),
        .description = row.text(QStringLiteral("description")),
        .amount = money(row, QStringLiteral("amount")),
        .concession = money(row, QStringLiteral("concession")),
        .paid = money(row, QStringLiteral("paid")),
        .shares = {},
    };
}

// The change stamp is dereferenced, so changed_at must hold a parseable stamp; reason and author
// may be NULL.
ChallanItemEdit ChallanRepository::_edit(const Statement& row) {
    return ChallanItemEdit{
        .id = row.integer(QStringLiteral("id")),
        .description = row.text(QStringLiteral("description")),
        .action = ChargeEdit::fromDb(row.text(QStringLiteral("action"))),
        .oldAmount = money(row, QStringLiteral("old_amount")),
        .newAmount = money(row, QStringLiteral("new_amount")),
        .changedAt = *Fmt::parseStamp(row.text(QStringLiteral("changed_at"))),
        .reason = row.optionalText(QStringLiteral("reason")),
        .changedBy = row.optionalText(QStringLiteral("changed_by")),
    };
}

QList<ChallanItem> ChallanRepository::_items(qint64 challanId) const {
    // Kept on the connection: printing a month's family sheets asks for thousands of challans'
    // lines, and preparing a statement over the view costs more than running it. Reset when
    // done, so it never holds the connection's read open.
    Statement& rows = m_database.cached(
        QStringLiteral("SELECT * FROM challan_item_balances WHERE challan_id = ? ORDER BY id;"));
    // The guard resets on every way out of the function, including an exception thrown while a row
    // is read. Without the reset, the next call would find the cached statement still mid-read.
    const auto done = qScopeGuard([&rows] { rows.reset(); });
    rows.bindAll(challanId);
    QList<ChallanItem> items;
    while (rows.step()) {
        items.append(_item(rows));
    }
    return items;
}

// The caller's bind must fill the placeholders in the same order as its conditions, since they are
// joined left to right.
QList<ChallanRow> ChallanRepository::_rows(const QStringList& conditions,
                                           const std::function<void(Statement&)>& bind) const {
    QString sql = rowSelect;
    // With no conditions there is no WHERE clause, and every challan with its student and class
    // comes back.
    if (!conditions.isEmpty()) {
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    }
    // A roll number counts by its leading digits; a student without one comes first, since
    // NULL sorts before every number.
    sql += QStringLiteral(
        " ORDER BY cb.period_year DESC, cb.period_month DESC,"
        " CAST(s.roll_no AS INTEGER), s.full_name;");
    // Prepared fresh rather than cached, since the SQL text changes with the set of conditions.
    Statement rows = m_database.prepare(sql);
    bind(rows);
    QList<ChallanRow> found;
    while (rows.step()) {
        found.append(_row(rows));
    }
    return found;
}

// The placeholders are added and bound in one fixed order: class, year, month, then the search
// pattern three times. The two lists must stay in step.
QList<ChallanRow> ChallanRepository::list(const ChallanFilters& filters) const {
    QStringList conditions;
    if (filters.classId()) {
        conditions << QStringLiteral("s.class_id = ?");
    }
    if (filters.periodYear()) {
        conditions << QStringLiteral("cb.period_year = ?");
    }
    if (filters.periodMonth()) {
        conditions << QStringLiteral("cb.period_month = ?");
    }
    const QString search = filters.search().trimmed();
    if (!search.isEmpty()) {
        conditions << QStringLiteral(
            "(s.full_name LIKE ? OR s.gr_no LIKE ? OR cb.challan_no LIKE ?)");
    }
    QList<ChallanRow> rows = _rows(conditions, [&](Statement& statement) {
        int index = 1;
        for (const auto& value : {filters.classId(), std::optional<qint64>(filters.periodYear()),
                                  std::optional<qint64>(filters.periodMonth())}) {
            if (value) {
                statement.bind(index++, *value);
            }
        }
        if (!search.isEmpty()) {
            // A search for "ali" binds "%ali%" to the name, GR number and challan number, so it
            // matches anywhere in each. A % or _ typed in the search also acts as a LIKE wildcard.
            const QString pattern = QLatin1Char('%') + search + QLatin1Char('%');
            for (int column = 0; column < 3; ++column) {
                statement.bind(index++, pattern);
            }
        }
    });
    // Status is tested after the query because statusOn depends on today's date from the clock.
    // Removing rows keeps the SQL order of those left.
    if (filters.status()) {
        const QDate today = m_clock.now().date();
        rows.removeIf([&](const ChallanRow& row) {
            return row.challan.statusOn(today) != *filters.status();
        });
    }
    return rows;
}

// Reuses the list's select with the id as its only condition, so the row carries the same student,
// class and last-payment columns as the list.
std::optional<ChallanRow> ChallanRepository::rowById(qint64 challanId) const {
    const QList<ChallanRow> rows = _rows(
        {QStringLiteral("cb.id = ?")}, [&](Statement& statement) { statement.bindAll(challanId); });
    // Ids are unique, so the first row is the only one; an unknown id gives nothing.
    return rows.isEmpty() ? std::nullopt : std::optional<ChallanRow>(rows.constFirst());
}

// Only the first row is stepped, which is enough for a look-up by id.
std::optional<Challan> ChallanRepository::byId(qint64 challanId) const {
    // Kept on the connection: every receipt reads its challans through here.
    Statement& row =
        m_database.cached(QStringLiteral("SELECT * FROM challan_balances WHERE id = ?;"));
    row.bindAll(challanId);
    const std::optional<Challan> challan =
        row.step() ? std::optional<Challan>(_challan(row)) : std::nullopt;
    // Resetting before returning lets the cached statement be bound again on the next call.
    row.reset();
    return challan;
}

// Prepared for each call, unlike byId. Challans of the same year and month keep the order the
// database returns.
QList<Challan> ChallanRepository::forStudent(qint64 studentId) const {
    Statement rows = m_database.prepare(QStringLiteral(
        "SELECT * FROM challan_balances WHERE student_id = ? ORDER BY period_year, period_month;"));
    rows.bindAll(studentId);
    QList<Challan> challans;
    while (rows.step()) {
        challans.append(_challan(rows));
    }
    return challans;
}

// Shares the cached line statement with every other caller of _items.
QList<ChallanItem> ChallanRepository::itemsFor(qint64 challanId) const {
    return _items(challanId);
}

// Edits with the same stamp come newest id first, so the order stays fixed.
QList<ChallanItemEdit> ChallanRepository::chargeEdits(qint64 challanId) const {
    Statement rows =
        m_database.prepare(QStringLiteral("SELECT * FROM challan_item_edits WHERE challan_id = ?"
                                          " ORDER BY changed_at DESC, id DESC;"));
    rows.bindAll(challanId);
    QList<ChallanItemEdit> edits;
    while (rows.step()) {
        edits.append(_edit(rows));
    }
    return edits;
}

// The inner join keeps only payments tied to one of the student's challans.
QList<Payment> ChallanRepository::paymentsForStudent(qint64 studentId) const {
    Statement rows = m_database.prepare(
        QStringLiteral("SELECT p.* FROM payments p JOIN challans c ON c.id = p.challan_id"
                       " WHERE c.student_id = ? ORDER BY p.paid_on DESC, p.id DESC;"));
    rows.bindAll(studentId);
    QList<Payment> payments;
    while (rows.step()) {
        payments.append(_payment(rows));
    }
    return payments;
}

// Only lines whose balance in the view is above zero are read. The period columns come from the
// joined challan and are read beside the item's own columns.
QList<OutstandingCharge> ChallanRepository::outstandingFor(qint64 studentId) const {
    Statement rows = m_database.prepare(QStringLiteral(
        "SELECT i.*, c.period_year, c.period_month FROM challan_item_balances i"
        " JOIN challans c ON c.id = i.challan_id WHERE c.student_id = ? AND i.balance > 0"
        " ORDER BY c.period_year, c.period_month, i.id;"));
    rows.bindAll(studentId);
    QList<OutstandingCharge> charges;
    while (rows.step()) {
        const ChallanItem item = _item(rows);
        charges.append(OutstandingCharge{
            .item = item,
            .challanId = item.challanId,
            .periodYear = static_cast<int>(rows.integer(QStringLiteral("period_year"))),
            .periodMonth = static_cast<int>(rows.integer(QStringLiteral("period_month"))),
        });
    }
    return charges;
}

// COALESCE makes a student with no advance rows come out as 0 rather than NULL.
Money ChallanRepository::advanceBalanceFor(qint64 studentId) const {
    return Money(
        m_database.scalar(QStringLiteral("SELECT COALESCE(SUM(remaining), 0) FROM advance_balances"
                                         " WHERE student_id = ?;"),
                          studentId));
}

// EXISTS gives 1 or 0, so any nonzero result means at least one plan.
bool ChallanRepository::hasInstallmentPlan(qint64 challanId) const {
    return m_database.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM installment_plans"
                                            " WHERE challan_id = ?);"),
                             challanId) != 0;
}

// DISTINCT returns each description once however many challans billed it.
QStringList ChallanRepository::chargeNames() const {
    Statement rows = m_database.prepare(
        QStringLiteral("SELECT DISTINCT description FROM challan_items ORDER BY description;"));
    QStringList names;
    while (rows.step()) {
        names << rows.text(0);
    }
    return names;
}

// For a trace, take session 3 billing years A and B (A < B) and session 7 billing B.
// billed_session steps 3, 7, then NULL, which stops it. billed_year steps session 3 through A, B,
// NULL and session 7 through B, NULL. DISTINCT with the NULL filter then leaves B and A, newest
// first.
QList<int> ChallanRepository::billedYears() const {
    // The fee screen asks on every visit, over tens of thousands of challans: rather than
    // read the whole index, step from each session's smallest year to its next, one index
    // lookup each (the index on session, year and month serves every MIN).
    Statement rows = m_database.prepare(QStringLiteral(
        "WITH RECURSIVE"
        " billed_session(id) AS ("
        "  SELECT MIN(session_id) FROM challans"
        "  UNION ALL SELECT (SELECT MIN(session_id) FROM challans WHERE session_id > b.id)"
        "  FROM billed_session b WHERE b.id IS NOT NULL),"
        " billed_year(session_id, year) AS ("
        "  SELECT b.id, (SELECT MIN(period_year) FROM challans WHERE session_id = b.id)"
        "  FROM billed_session b WHERE b.id IS NOT NULL"
        "  UNION ALL SELECT y.session_id, (SELECT MIN(period_year) FROM challans"
        "   WHERE session_id = y.session_id AND period_year > y.year)"
        "  FROM billed_year y WHERE y.year IS NOT NULL)"
        " SELECT DISTINCT year FROM billed_year WHERE year IS NOT NULL ORDER BY year DESC;"));
    QList<int> years;
    while (rows.step()) {
        years << static_cast<int>(rows.integer(0));
    }
    return years;
}

}  // namespace nivora
