#pragma once

#include <QComboBox>
#include <QDate>
#include <QList>

namespace nivora {

// One month of a session, chosen from the session's months ("Apr 2025"). A stored month that is
// not among them shows no choice, its placeholder naming it in full ("September 2024").
class SetupMonthCombo : public QComboBox {
    Q_OBJECT

public:
    explicit SetupMonthCombo(int width, QWidget* parent = nullptr);

    // The session's months, each the first day of its month; the list is kept when unchanged.
    void setMonths(const QList<QDate>& months);
    void follow(int year, int month);

Q_SIGNALS:
    void monthChosen(int year, int month);

private:
    QList<QDate> m_months;
};

}  // namespace nivora
