#pragma once

#include <QDate>
#include <QString>

#include <optional>
#include <utility>

namespace nivora {

// The months a range dialog holds while it is open: each the first day of its month. A
// range of one month is allowed; one that ends before it starts cannot be printed.
class MonthRangeChoice {
public:
    MonthRangeChoice(const QDate& first, const QDate& last);

    const QDate& first() const { return m_first; }
    const QDate& last() const { return m_last; }
    // Any day of the month picked.
    void setFirst(const QDate& day);
    void setLast(const QDate& day);

    bool canPrint() const { return m_last >= m_first; }
    // Why the range cannot be printed; nothing when it can.
    std::optional<QString> problem() const;
    // The range, when it can be printed.
    std::optional<std::pair<QDate, QDate>> result() const;

    static QDate firstOfMonth(const QDate& day) { return QDate(day.year(), day.month(), 1); }

private:
    QDate m_first;
    QDate m_last;
};

}  // namespace nivora
