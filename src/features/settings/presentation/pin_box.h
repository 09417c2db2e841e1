#pragma once

#include <QLineEdit>

class QToolButton;

namespace nivora {

// A box for a PIN: what is typed is hidden, and shown only while its reveal button is held.
class PinBox : public QLineEdit {
    Q_OBJECT

public:
    explicit PinBox(QWidget* parent = nullptr);

    QToolButton* revealButton() const { return m_reveal; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* m_reveal;
};

}  // namespace nivora
