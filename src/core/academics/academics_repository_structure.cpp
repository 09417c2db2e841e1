/*
 * Stores the fee structure: the class fee grid, the months in which a seasonal fee applies to a
 * class, terms with their charges and per-class dates, and the copy of one session's classes and
 * fees into another at a percentage change. Reads prepare one statement and fold its rows into
 * maps, and the three grid readers share readGrid. Every write runs inside writeInTransaction with
 * a message prefix for AcademicsException. Where a class has its own months or term dates, the
 * queries let them win over the head's or the term's through COALESCE, so deleting them returns
 * the class to the shared values. Amounts go to and from the database as integer paisa.
 */
#include "core/academics/academics_repository.h"

#include "core/academics/academics_exception.h"
#include "core/database/database.h"
#include "core/database/write_in_transaction.h"

#include <QtNumeric>

#include <cmath>

namespace nivora {

// Steps the already bound statement to its end and files each amount under its class and then its
// fee head; a second row for the same pair replaces the first.
FeeGrid AcademicsRepository::readGrid(Statement& statement) const {
    FeeGrid grid;
    while (statement.step()) {
        grid[statement.integer("class_id")].insert(statement.integer("fee_head_id"),
                                                   Money(statement.integer("amount")));
    }
    return grid;
}

FeeGrid AcademicsRepository::feeGrid() const {
    Statement rows =
        m_database.prepare(QStringLiteral("SELECT class_id, fee_head_id, amount FROM class_fees;"));
    return readGrid(rows);
}

// Inserts or overwrites the amount of each cell in one transaction; pairs missing from the grid
// stay as stored, so this never removes a fee.
void AcademicsRepository::saveFeeGrid(const FeeGrid& grid) {
    writeInTransaction<AcademicsException>(
        m_database, QStringLiteral("Could not save the fee amounts: "), [&] {
            Statement upsert = m_database.prepare(QStringLiteral(
                "INSERT INTO class_fees (class_id, fee_head_id, amount) VALUES (?, ?, ?)"
                " ON CONFLICT(class_id, fee_head_id) DO UPDATE SET amount = excluded.amount;"));
            for (auto row = grid.cbegin(); row != grid.cend(); ++row) {
                for (auto cell = row->cbegin(); cell != row->cend(); ++cell) {
                    upsert.bindAll(row.key(), cell.key(), cell->paisa());
                    upsert.run();
                    // The one prepared statement serves every cell; it must be reset before it is
                    // bound and run again.
                    upsert.reset();
                }
            }
        });
}

// Pairs every class with every active seasonal head and keeps the pairs whose months include
// `month`: the class's own mask when it has one, else the head's active_months. For June the bound
// mask is 32; a head active in June and July, with a class row of July alone, gives 64 & 32 = 0,
// so that class is left out. A month outside 1 to 12 binds 0 and matches nothing.
SeasonalMap AcademicsRepository::seasonalHeadsIn(int month) const {
    Statement rows = m_database.prepare(QStringLiteral(
        "SELECT c.id AS class_id, h.id AS fee_head_id FROM fee_heads h CROSS JOIN classes c"
        " LEFT JOIN fee_head_class_months m ON m.fee_head_id = h.id AND m.class_id = c.id"
        " WHERE h.kind = 'seasonal' AND h.is_active = 1"
        " AND (COALESCE(m.months, h.active_months) & ?) <> 0"
        " ORDER BY c.id, h.id;"));
    rows.bind(1, Months::mask({month}));
    SeasonalMap heads;
    while (rows.step()) {
        heads[rows.integer("class_id")].insert(rows.integer("fee_head_id"));
    }
    return heads;
}

// Only classes with their own months for the head appear; any other class follows the head's
// active_months.
MonthMap AcademicsRepository::feeHeadClassMonths(qint64 feeHeadId) const {
    Statement rows = m_database.prepare(QStringLiteral(
        "SELECT class_id, months FROM fee_head_class_months WHERE fee_head_id = ?;"));
    rows.bind(1, feeHeadId);
    MonthMap months;
    while (rows.step()) {
        months.insert(rows.integer("class_id"),
                      Months::of(static_cast<int>(rows.integer("months"))));
    }
    return months;
}

void AcademicsRepository::setFeeHeadClassMonths(qint64 classId, qint64 feeHeadId,
                                                const MonthSet& months) {
    return writeInTransaction<AcademicsException>(
        m_database, QStringLiteral("Could not save the months of this fee: "), [&] {
            // An empty set, or one holding only numbers outside 1 to 12, gives 0. The row is then
            // deleted rather than stored, because a stored 0 would match no month, while no row
            // lets the class follow the head.
            const int mask = Months::mask(months);
            if (mask == 0) {
                clearFeeHeadClassMonths(classId, feeHeadId);
                return;
            }
            m_database.execute(
                QStringLiteral("INSERT INTO fee_head_class_months (fee_head_id, class_id,"
                               " months) VALUES (?, ?, ?) ON CONFLICT(fee_head_id,"
                               " class_id) DO UPDATE SET months = excluded.months;"),
                feeHeadId, classId, mask);
        });
}

void AcademicsRepository::clearFeeHeadClassMonths(qint64 classId, qint64 feeHeadId) {
    writeInTransaction<AcademicsException>(
        m_database, QStringLiteral("Could not save the months of this fee: "), [&] {
            m_database.execute(
                QStringLiteral(
                    "DELETE FROM fee_head_class_months WHERE fee_head_id = ? AND class_id = ?;"),
                feeHeadId, classId);
        });
}

// Covers the terms of all sessions; sort_order and then id break ties, so the order is the same on
// every read.
QList<Term> AcademicsRepository::terms() const {
    Statement rows = m_database.prepare(
        QStringLiteral("SELECT * FROM terms ORDER BY start_year, start_month, sort_order, id;"));
    QList<Term> terms;
    while (rows.step()) {
        terms.append(_term(rows));
    }
    return terms;
}

// Adds up, per class and fee head, the charges of every term billed in `year` and `month`, where a
// class's own period row sets the billing month in place of the term's. Two terms billed in May
// 2025 with Rs. 500 and Rs. 300 of tuition for one class read as Rs. 800.
FeeGrid AcademicsRepository::termChargesIn(int year, int month) const {
    Statement rows = m_database.prepare(QStringLiteral(
        "SELECT tc.class_id AS class_id, tc.fee_head_id AS fee_head_id, SUM(tc.amount) AS amount"
        " FROM term_charges tc JOIN terms t ON t.id = tc.term_id"
        " LEFT JOIN term_class_periods p ON p.term_id = tc.term_id AND p.class_id = tc.class_id"
        " WHERE COALESCE(p.billing_year, t.billing_year) = ?"
        " AND COALESCE(p.billing_month, t.billing_month) = ?"
        " GROUP BY tc.class_id, tc.fee_head_id ORDER BY tc.class_id, tc.fee_head_id;"));
    rows.bindAll(year, month);
    return readGrid(rows);
}

// Keyed on term, class and head, so a second call for the same three overwrites the amount.
void AcademicsRepository::setTermCharge(Money amount, qint64 classId, qint64 feeHeadId,
                                        qint64 termId) {
    writeInTransaction<AcademicsException>(
        m_database, QStringLiteral("Could not save this term charge: "), [&] {
            m_database.execute(
                QStringLiteral("INSERT INTO term_charges (term_id, class_id, fee_head_id,"
                               " amount) VALUES (?, ?, ?, ?) ON CONFLICT(term_id,"
                               " class_id, fee_head_id) DO UPDATE SET"
                               " amount = excluded.amount;"),
                termId, classId, feeHeadId, amount.paisa());
        });
}

FeeGrid AcademicsRepository::termChargeGrid(qint64 termId) const {
    Statement rows = m_database.prepare(QStringLiteral(
        "SELECT class_id, fee_head_id, amount FROM term_charges WHERE term_id = ?;"));
    rows.bind(1, termId);
    return readGrid(rows);
}

// Replaces any earlier row of the class for this term in whole, all six fields.
void AcademicsRepository::setTermClassPeriod(qint64 termId, qint64 classId,
                                             const TermPeriod& period) {
    writeInTransaction<AcademicsException>(
        m_database, QStringLiteral("Could not save the term dates of this class: "), [&] {
            m_database.execute(
                QStringLiteral(
                    "INSERT INTO term_class_periods (term_id, class_id, start_year,"
                    " start_month, end_year, end_month, billing_year, billing_month)"
                    " VALUES (?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT(term_id, class_id) DO UPDATE"
                    " SET start_year = excluded.start_year,"
                    " start_month = excluded.start_month, end_year = excluded.end_year,"
                    " end_month = excluded.end_month, billing_year = excluded.billing_year,"
                    " billing_month = excluded.billing_month;"),
                termId, classId, period.startYear, period.startMonth, period.endYear,
                period.endMonth, period.billingYear, period.billingMonth);
        });
}

// With the row gone, the class is billed in the term's own billing month again.
void AcademicsRepository::clearTermClassPeriod(qint64 termId, qint64 classId) {
    writeInTransaction<AcademicsException>(
        m_database, QStringLiteral("Could not save the term dates of this class: "), [&] {
            m_database.execute(
                QStringLiteral(
                    "DELETE FROM term_class_periods WHERE term_id = ? AND class_id = ?;"),
                termId, classId);
        });
}

PeriodMap AcademicsRepository::termClassPeriods(qint64 termId) const {
    Statement rows =
        m_database.prepare(QStringLiteral("SELECT * FROM term_class_periods WHERE term_id = ?;"));
    rows.bind(1, termId);
    PeriodMap periods;
    while (rows.step()) {
        periods.insert(rows.integer("class_id"), _period(rows));
    }
    return periods;
}

// A zero change returns `amount` untouched, paisa included. Any other rate works on whole rupees,
// dropping the paisa toward zero, and returns whole rupees.
Money AcademicsRepository::raisedAmount(Money amount, qint64 hundredths) {
    if (hundredths == 0) {
        return amount;
    }
    // Exact integers throughout: whole rupees times (10000 + hundredths) / 10000, halves
    // rounded away from zero. A real-number factor would turn Rs. 100 at 2.5% into 102.
    constexpr qint64 whole = 10000;
    const qint64 rupees = amount.paisa() / 100;
    qint64 scaled = 0;
    // Rs. 100 at 2.5% gives 100 x 10250 = 1025000; a product that overflows throws instead of
    // wrapping.
    if (qMulOverflow(rupees, whole + hundredths, &scaled)) {
        throw AcademicsException(
            QStringLiteral("That increase makes a fee larger than the program can hold."));
    }
    // 1025000 / 10000 is 102 with 5000 left, and 5000 x 2 reaches 10000, so the result rounds up
    // to 103. For a negative product the remainder is negative too, so -1025000 rounds to -103.
    qint64 raised = scaled / whole;
    const qint64 remainder = scaled % whole;
    if (std::abs(remainder) * 2 >= whole) {
        raised += scaled < 0 ? -1 : 1;
    }
    qint64 paisa = 0;
    // Back to paisa, where 103 becomes 10300; this step can overflow as well.
    if (qMulOverflow(raised, qint64(100), &paisa)) {
        throw AcademicsException(
            QStringLiteral("That increase makes a fee larger than the program can hold."));
    }
    return Money(paisa);
}

// Copies every class of the source session into the target, with its class_fees changed by
// `percentage`, and returns how many classes were copied. With no source classes it returns 0 and
// writes nothing. Only classes and class_fees are written.
int AcademicsRepository::cloneStructureInto(double percentage, qint64 sourceSessionId,
                                            qint64 targetSessionId) {
    if (std::isnan(percentage)) {
        throw AcademicsException(QStringLiteral("Enter the fee change as a percentage."));
    }
    // This bound keeps percentage * 100 within what llround can return; positive infinity also
    // stops here.
    if (percentage > 1e9) {
        throw AcademicsException(
            QStringLiteral("That increase makes a fee larger than the program can hold."));
    }
    // Percentages are kept in hundredths of a percent, as everywhere in the program.
    if (percentage <= -100.0 || std::llround(percentage * 100.0) <= -10000) {
        throw AcademicsException(QStringLiteral(
            "The fee change must be more than -100%; a cut of 100% or more leaves no fee."));
    }
    // 2.5 becomes 250, and 7.125 becomes 713 because 712.5 rounds away from zero.
    const qint64 hundredths = std::llround(percentage * 100.0);

    const QList<SchoolClass> sources = classes(sourceSessionId);
    if (sources.isEmpty()) {
        return 0;
    }
    const FeeGrid grid = feeGrid();

    // Every new amount is worked out before the first row is written.
    QList<QList<std::pair<qint64, Money>>> amounts;
    for (const SchoolClass& source : sources) {
        QList<std::pair<qint64, Money>> fees;
        // A class with no fees gets an empty row and is copied without fees.
        const QMap<qint64, Money> row = grid.value(*source.id);
        for (auto cell = row.cbegin(); cell != row.cend(); ++cell) {
            // A throw here leaves the target session untouched.
            fees.append({cell.key(), raisedAmount(*cell, hundredths)});
        }
        amounts.append(fees);
    }

    writeInTransaction<AcademicsException>(
        m_database, QStringLiteral("Could not copy the classes and fees: "), [&] {
            for (qsizetype index = 0; index < sources.size(); ++index) {
                const SchoolClass& source = sources.at(index);
                m_database.execute(QStringLiteral("INSERT INTO classes (name, section, session_id,"
                                                  " sort_order) VALUES (?, ?, ?, ?);"),
                                   source.name, source.section, targetSessionId, source.sortOrder);
                // Read straight after the class insert, before the fee inserts move the last row
                // id on.
                const qint64 classId = m_database.lastInsertRowId();
                for (const auto& [feeHeadId, amount] : amounts.at(index)) {
                    // A plain INSERT is enough, since the class was just created and has no fees
                    // to conflict with.
                    m_database.execute(QStringLiteral("INSERT INTO class_fees (class_id,"
                                                      " fee_head_id, amount) VALUES (?, ?, ?);"),
                                       classId, feeHeadId, amount.paisa());
                }
            }
        });
    return static_cast<int>(sources.size());
}

}  // namespace nivora
