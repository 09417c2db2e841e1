#pragma once

#include "core/money.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <array>

namespace nivora {

// Where a challan stands on a day; computed, never stored.
class ChallanStatus {
public:
    enum Value { paid, partial, unpaid, overdue };

    constexpr ChallanStatus(Value value) : m_value(value) {}  // NOLINT: converts like an enum

    constexpr operator Value() const { return m_value; }

    static constexpr std::array<Value, 4> all() { return {paid, partial, unpaid, overdue}; }

    // "Paid", "Part paid", "Unpaid", "Overdue".
    QString label() const;

private:
    Value m_value;
};

// Whole calendar days from the due date to today, never negative: a challan due today is 0
// days overdue, one due yesterday 1. Days are counted between calendar dates, so neither the
// time of day nor a clock change in between can shift the count.
int overdueDays(const QDate& dueDate, const QDate& today);
int overdueDays(const QDateTime& dueDate, const QDateTime& today);

// Paid once nothing is left to pay, whatever the date; otherwise overdue from the day after
// the due date; otherwise part paid when something was paid, else unpaid.
ChallanStatus challanStatus(const QDate& dueDate, Money netPayable, Money paid, const QDate& today);

}  // namespace nivora
