#pragma once

#include <QList>
#include <QWidget>

namespace nivora {

class SetupRailItem;

// The wizard's left column: "School Setup" over the ten steps, the current one marked, those
// done ticked and pressable to go back to them.
class SetupStepRail : public QWidget {
    Q_OBJECT

public:
    explicit SetupStepRail(QWidget* parent = nullptr);

    void follow(int step);
    SetupRailItem* item(int step) const { return m_items.at(step); }

    static constexpr int railWidth = 248;

Q_SIGNALS:
    void stepChosen(int step);

private:
    QList<SetupRailItem*> m_items;
};

}  // namespace nivora
