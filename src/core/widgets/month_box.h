#pragma once

#include <QDate>
#include <QDateEdit>

namespace nivora {

// A month and its year ("March 2025"), typed, stepped with the arrow keys or picked from the
// calendar, with English month names whatever the system's language. It always holds the
// first day of its month: a day picked in the calendar stands for its month. Stepping the
// month runs on into the next or the previous year.
class MonthBox : public QDateEdit {
    Q_OBJECT

public:
    explicit MonthBox(const QDate& month, QWidget* parent = nullptr);

    QDate month() const { return date(); }
    // Any day of the month.
    void setMonth(const QDate& day);

    void stepBy(int steps) override;

Q_SIGNALS:
    // The first day of the month now shown.
    void monthChanged(const QDate& month);

protected:
    StepEnabled stepEnabled() const override;
};

}  // namespace nivora
