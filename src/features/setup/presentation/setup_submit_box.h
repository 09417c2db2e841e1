#pragma once

#include <QLineEdit>

namespace nivora {

// A one-line box whose Enter belongs to it: Enter submits what was typed (adding a section or
// a class) and goes no further, so it never also presses the wizard's Next.
class SetupSubmitBox : public QLineEdit {
    Q_OBJECT

public:
    explicit SetupSubmitBox(QWidget* parent = nullptr);

Q_SIGNALS:
    void submitted();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace nivora
