/*
 * Inserts sessions, classes, students, challans with one item each, payments allocated to that
 * item, advance credits and charge-edit log lines straight through a Database reference, returning
 * each new row id for the next call. Calls must follow the foreign keys the SQL names: a session
 * before its class, a class before its student, a student and session before a challan, and a
 * challan before pay, itemOf or edit. One counter serves every student and challan the object
 * writes, so their GR and challan numbers never collide within one FeeRows. Dates other than a
 * challan's are fixed.
 */
#pragma once

#include "core/database/database.h"

#include <QString>

#include <optional>

namespace nivora::testing {

// Writes the few school and fee rows the backup and archive tests need, with plain SQL.
class FeeRows {
public:
    // Holds only a reference, so the Database must outlive this object.
    explicit FeeRows(Database& database) : m_database(database) {}

    // A wing left out (a null QString) is stored as an empty string, not NULL; the start and end
    // dates default to April 2024 through March 2025.
    qint64 session(const QString& name, const QString& wing = QString(),
                   const QString& start = QStringLiteral("2024-04-01"),
                   const QString& end = QStringLiteral("2025-03-31")) {
        m_database.execute(QStringLiteral("INSERT INTO sessions (name, wing, start_date, end_date)"
                                          " VALUES (?, ?, ?, ?);"),
                           name, wing.isNull() ? QStringLiteral("") : wing, start, end);
        return m_database.lastInsertRowId();
    }

    qint64 schoolClass(qint64 sessionId, const QString& name = QStringLiteral("One")) {
        m_database.execute(QStringLiteral("INSERT INTO classes (name, session_id) VALUES (?, ?);"),
                           name, sessionId);
        return m_database.lastInsertRowId();
    }

    qint64 student(qint64 classId, const QString& name) {
        m_database.execute(QStringLiteral("INSERT INTO students (gr_no, full_name, father_name,"
                                          " class_id, admission_date)"
                                          " VALUES (?, ?, 'Father', ?, '2024-04-01');"),
                           QStringLiteral("GR-%1").arg(++m_serial), name, classId);
        // Each method returns lastInsertRowId straight after its own insert, before any other
        // write on the same connection can change it.
        return m_database.lastInsertRowId();
    }

    // A challan of one item of `amount` paisa for the month.
    qint64 challan(qint64 studentId, qint64 sessionId, int year, int month, qint64 amount) {
        // The month is zero-padded, so year 2024 and month 5 give 2024-05-01, which is used as
        // both issue and due date.
        const QString issue =
            QStringLiteral("%1-%2-01").arg(year).arg(month, 2, 10, QLatin1Char('0'));
        m_database.execute(
            QStringLiteral("INSERT INTO challans (challan_no, student_id, session_id,"
                           " period_year, period_month, issue_date, due_date, gross_total,"
                           " net_payable) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?);"),
            QStringLiteral("CH-%1").arg(++m_serial), studentId, sessionId, year, month, issue,
            issue, amount, amount);
        const qint64 challanId = m_database.lastInsertRowId();
        m_database.execute(QStringLiteral("INSERT INTO challan_items (challan_id, description,"
                                          " amount) VALUES (?, 'Tuition', ?);"),
                           challanId, amount);
        return challanId;
    }

    // The lowest item id on the challan. Challans made here have exactly one item, so this is that
    // item.
    qint64 itemOf(qint64 challanId) {
        return m_database.scalar(
            QStringLiteral("SELECT MIN(id) FROM challan_items WHERE challan_id = ?;"), challanId);
    }

    // A payment on the challan, allocated to its item; drawn from `creditId` when given.
    qint64 pay(qint64 challanId, qint64 amount, const QString& receiptNo,
               std::optional<qint64> creditId = std::nullopt) {
        // An empty creditId binds NULL, so the payment is drawn from no advance credit.
        m_database.execute(QStringLiteral("INSERT INTO payments (challan_id, amount, paid_on,"
                                          " receipt_no, credit_id)"
                                          " VALUES (?, ?, '2024-05-10', ?, ?);"),
                           challanId, amount, receiptNo, creditId);
        const qint64 paymentId = m_database.lastInsertRowId();
        // The whole payment amount goes to the challan's one item; a payment larger than the item
        // is not split or capped.
        m_database.execute(QStringLiteral("INSERT INTO payment_allocations (payment_id,"
                                          " challan_item_id, amount) VALUES (?, ?, ?);"),
                           paymentId, itemOf(challanId), amount);
        return paymentId;
    }

    // An empty sessionId binds NULL, so the credit is tied to no session.
    qint64 advance(qint64 studentId, std::optional<qint64> sessionId, qint64 amount,
                   const QString& receiptNo) {
        m_database.execute(QStringLiteral("INSERT INTO advance_credits (student_id, session_id,"
                                          " receipt_no, amount, received_on)"
                                          " VALUES (?, ?, ?, ?, '2024-04-20');"),
                           studentId, sessionId, receiptNo, amount);
        return m_database.lastInsertRowId();
    }

    // One line of the charge-edit log on the challan's item.
    void edit(qint64 challanId) {
        // The old and new amounts and the timestamp are fixed, so only the challan and its item
        // change between calls.
        m_database.execute(QStringLiteral("INSERT INTO challan_item_edits (challan_id,"
                                          " challan_item_id, description, action, old_amount,"
                                          " new_amount, changed_at)"
                                          " VALUES (?, ?, 'Tuition', 'changed', 100, 200,"
                                          " '2024-05-01T10:00:00.000');"),
                           challanId, itemOf(challanId));
    }

private:
    Database& m_database;
    // Pre-incremented, so the first number handed out is 1.
    int m_serial = 0;
};

}  // namespace nivora::testing
