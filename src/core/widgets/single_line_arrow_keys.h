#pragma once

#include <QObject>

class QLineEdit;

namespace nivora {

// Keeps a one-line box still under the keys that would move or extend the caret by a line or
// a page (Up, Down, Page Up, Page Down, with or without Shift): the box ignores them and they
// go on to the box's parents, as in a list or dialog that scrolls with them.
class SingleLineArrowKeys : public QObject {
    Q_OBJECT

public:
    // Watches `box` for as long as the box lives.
    explicit SingleLineArrowKeys(QLineEdit* box);

    static SingleLineArrowKeys* wrap(QLineEdit* box) { return new SingleLineArrowKeys(box); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace nivora
