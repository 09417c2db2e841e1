#pragma once

#include <QAbstractButton>

namespace nivora {

// One month of a seasonal charge, 50 by 30 pixels: filled with the accent when on. It holds no
// state of its own: a press asks for the month to be flipped, and the owner shows the result.
class SetupMonthPill : public QAbstractButton {
    Q_OBJECT

public:
    explicit SetupMonthPill(const QString& label, QWidget* parent = nullptr);

    bool isOn() const { return m_on; }
    void setOn(bool on);

    QSize sizeHint() const override { return {50, 30}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool m_on = false;
    bool m_hovered = false;
};

}  // namespace nivora
