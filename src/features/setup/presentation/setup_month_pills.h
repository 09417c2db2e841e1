#pragma once

#include "core/academics/months.h"

#include <QList>
#include <QWidget>

namespace nivora {

class LinkButton;
class SetupMonthPill;
class ThemedLabel;

// The twelve months of a seasonal charge as pills, January to December, over a line that sums
// them up ("charged in Jun, Jul, Aug") with, when asked for, a "Clear" link. It shows the set
// it is given and asks for changes through its signals.
class SetupMonthPills : public QWidget {
    Q_OBJECT

public:
    explicit SetupMonthPills(bool offersClear, QWidget* parent = nullptr);

    void follow(const MonthSet& months);

    SetupMonthPill* pill(int month) const { return m_pills.at(month - 1); }
    ThemedLabel* summary() const { return m_summary; }
    LinkButton* clearButton() const { return m_clear; }

Q_SIGNALS:
    void monthToggled(int month);
    void clearClicked();

private:
    QList<SetupMonthPill*> m_pills;
    ThemedLabel* m_summary;
    LinkButton* m_clear;
    bool m_offersClear;
};

}  // namespace nivora
